!!ARBfp1.0
# Mixer of layer 1: the base (unit 0) with each layer laid over it where
# its mask is white (layer 1 on unit 2, mask 1 on 3; layer 2 on 4, mask 2 on 5;
# layer 3 on 6, mask 3 on 7), times the lightmap (unit 1) and the colour.
# Local 0: the layers' uv scale (x, y, 1, 1); the masks use the plain layer uv.
PARAM layerScale = program.local[0];
TEMP colour, layer, mask, layerUv, light;
TEX colour, fragment.texcoord[0], texture[0], 2D;
MUL layerUv, fragment.texcoord[0], layerScale;
TEX layer, layerUv, texture[2], 2D;
TEX mask, fragment.texcoord[0], texture[3], 2D;
LRP colour.rgb, mask.r, layer, colour;
TEX light, fragment.texcoord[1], texture[1], 2D;
MUL colour.rgb, colour, light;
MUL result.color, colour, fragment.color;
END
