!!ARBfp1.0
# The screen blur, drawn at a quarter of the window's size: 13 taps of the
# frame's copy (unit 0) on a disc round texture coordinate set 0, with
# Gaussian weights. Local 0 holds the disc's radius (the same in all four).
PARAM radius = program.local[0];
TEMP coord, tap, sum;
MAD coord, radius, {0, -1, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MUL sum, tap, 0.024882;
MAD coord, radius, {-0.5, -0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.067638, sum;
MAD coord, radius, {0, -0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.111515, sum;
MAD coord, radius, {0.5, -0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.067638, sum;
MAD coord, radius, {-1, 0, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.024882, sum;
MAD coord, radius, {-0.5, 0, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.111515, sum;
MOV coord, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.183858, sum;
MAD coord, radius, {0.5, 0, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.111515, sum;
MAD coord, radius, {1, 0, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.024882, sum;
MAD coord, radius, {-0.5, 0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.067638, sum;
MAD coord, radius, {0, 0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.111515, sum;
MAD coord, radius, {0.5, 0.5, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.067638, sum;
MAD coord, radius, {0, 1, 0, 0}, fragment.texcoord[0];
TEX tap, coord, texture[0], 2D;
MAD sum, tap, 0.024882, sum;
MOV result.color, sum;
END
