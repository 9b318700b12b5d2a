!!ARBfp1.0
# Displacement materials: the diffuse map on unit 0 and the lightmap on unit 1,
# looked up where the displacement map on unit 2 shifts them, times the colour.
# In: texcoord 2 the direction to the viewer in tangent space.
# Parallax: the height (unit 2) above the map's average (its smallest mipmap)
# shifts the diffuse and lightmap lookups along the tangent-space direction
# to the viewer; a map of one height shifts nothing.
TEMP view, height, average, uv, lightUv;
DP3 view.w, fragment.texcoord[2], fragment.texcoord[2];
RSQ view.w, view.w;
MUL view.xyz, fragment.texcoord[2], view.w;
TEX height, fragment.texcoord[0], texture[2], 2D;
MOV uv, fragment.texcoord[0];
MOV uv.w, 16;
TXB average, uv, texture[2], 2D;
SUB height.x, height.x, average.x;
MUL height.x, height.x, 0.04;
MAD uv.xy, view, height.x, fragment.texcoord[0];
MAD lightUv.xy, view, height.x, fragment.texcoord[1];
MOV uv.zw, fragment.texcoord[0];
MOV lightUv.zw, fragment.texcoord[1];
TEMP diffuse, light;
TEX diffuse, uv, texture[0], 2D;
TEX light, lightUv, texture[1], 2D;
MUL diffuse.xyz, diffuse, light;
MUL result.color, diffuse, fragment.color;
END
