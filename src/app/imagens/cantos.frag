#version 440
// Draws a picture's texture cut to a rectangle with rounded corners, the
// edge smoothed over one pixel.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The drawn size in pixels, the corners' radius, and the part of the
    // picture that fills the rectangle (x, y, width, height, from 0 to 1).
    vec2 tamanho;
    float raio;
    vec4 recorte;
};
layout(binding = 1) uniform sampler2D fonte;

void main()
{
    // Where this pixel lies in the rectangle, from 0 to 1.
    vec2 local = qt_TexCoord0;
    vec2 metade = tamanho * 0.5;
    vec2 q = abs(local * tamanho - metade) - (metade - vec2(raio));
    float distancia = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - raio;
    float cobertura = clamp(0.5 - distancia, 0.0, 1.0);
    fragColor = texture(fonte, recorte.xy + local * recorte.zw) * (cobertura * qt_Opacity);
}
