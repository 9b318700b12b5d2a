!!ARBfp1.0
# Displacement with specular and a bump map: the diffuse map on unit 0, the
# lightmap on unit 1, the displacement map on unit 2, the specular map on unit
# 3, the tangent-space normal map on unit 4. In: texcoord 2 the direction to the
# sun in tangent space, 3 the direction to the viewer in tangent space. Local 0:
# the shininess, four times.
# Parallax: the height (unit 2) above the map's average (its smallest mipmap)
# shifts the diffuse and lightmap lookups along the tangent-space direction
# to the viewer; a map of one height shifts nothing.
TEMP view, height, average, uv, lightUv;
DP3 view.w, fragment.texcoord[3], fragment.texcoord[3];
RSQ view.w, view.w;
MUL view.xyz, fragment.texcoord[3], view.w;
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
# The bump map holds the normal as 0.5 + 0.5 n.
TEMP bump;
TEX bump, uv, texture[4], 2D;
MAD bump.xyz, bump, 2, -1;
# The sun (light 0) on the unit normal n, with l the direction to the sun and
# v the one to the viewer: ambient, diffuse, and the highlight at n.h to the
# power of the shininess (local 0).
TEMP n, l, v, h, lit;
DP3 n.w, bump, bump;
RSQ n.w, n.w;
MUL n.xyz, bump, n.w;
DP3 l.w, fragment.texcoord[2], fragment.texcoord[2];
RSQ l.w, l.w;
MUL l.xyz, fragment.texcoord[2], l.w;
DP3 v.w, fragment.texcoord[3], fragment.texcoord[3];
RSQ v.w, v.w;
MUL v.xyz, fragment.texcoord[3], v.w;
ADD h.xyz, l, v;
DP3 h.w, h, h;
RSQ h.w, h.w;
MUL h.xyz, h, h.w;
DP3 lit.x, n, l;
DP3 lit.y, n, h;
MOV lit.w, program.local[0].x;
LIT lit, lit;
# (scene ambient + sun ambient + sun diffuse) x diffuse map (unit 0) x lightmap
# (unit 1), plus the highlight scaled by the specular map (unit 3).
TEMP colour, diffuse, light, shine;
MAD colour, lit.y, state.lightprod[0].diffuse, state.lightmodel.scenecolor;
ADD colour, colour, state.lightprod[0].ambient;
TEX diffuse, uv, texture[0], 2D;
TEX light, lightUv, texture[1], 2D;
MUL colour, colour, diffuse;
MUL colour, colour, light;
TEX shine, uv, texture[3], 2D;
MUL shine, shine, state.lightprod[0].specular;
MAD result.color.xyz, shine, lit.z, colour;
MUL result.color.w, diffuse.w, fragment.color.w;
END
