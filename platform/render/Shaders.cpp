#include "platform/render/Shaders.h"

namespace platform::render::shaders {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vViewPosition;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Normals through the cofactor matrix stay right under non-uniform and mirrored scale.
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cofactor * aNormal * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    float len = length(n);
    vNormal = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
    vWorld = world.xyz;
    vec4 viewPosition = uView * world;
    vViewPosition = viewPosition.xyz;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uProjection * viewPosition;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vViewPosition;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
uniform vec2 uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec4 uPointColor[4];
uniform vec4 uSpotDirectionCos[4];
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;

#if SHADOWS
float shadowFactor() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered lookups half a texel apart: each compares a 2 x 2 block, together a soft 3 x 3.
    vec2 o = uShadowTexel * 0.5;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    // Fade out towards the edge of the shadowed area instead of ending in a line.
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    return mix(sum * 0.25, 1.0, smoothstep(0.85, 1.0, max(edge.x, edge.y)));
}
#endif

// The same curves as the engine's RenderSettings::fogVisibility.
float fogVisibility(float d) {
    if (uFogMode == 1) {
        if (uFogParams.y <= uFogParams.x) return d < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    }
    if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
    if (uFogMode == 3) {
        float x = uFogParams.z * d;
        return clamp(exp(-x * x), 0.0, 1.0);
    }
    return 1.0;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    // Lit from whichever side is seen: meshes of any winding, planes from below.
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
#if SHADOWS
    float shadow = diffuse > 0.0 ? shadowFactor() : 1.0;
#else
    float shadow = 1.0;
#endif
    vec3 halfway = normalize(toLight + toCamera);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 24.0) * 0.12 : 0.0;
    vec3 light = uAmbient + uLightColor * diffuse * shadow;
    vec3 highlight = uLightColor * specular * shadow;
#if POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPositionRange[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float r = dist / max(uPointPositionRange[i].w, 1e-4);
        float falloff = clamp(1.0 - r * r, 0.0, 1.0);
        falloff *= falloff;
        if (uSpotDirectionCos[i].w > -1.5) {
            float c = dot(-l, uSpotDirectionCos[i].xyz);
            falloff *= smoothstep(uSpotDirectionCos[i].w, mix(uSpotDirectionCos[i].w, 1.0, 0.2), c);
        }
        light += uPointColor[i].rgb * max(dot(n, l), 0.0) * falloff;
    }
#endif
    vec3 color = vColor.rgb * light + highlight + vEmission;
    color = mix(uFogColor, color, fogVisibility(length(vViewPosition)));
    oColor = vec4(color, vColor.a);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    // One triangle that covers the screen, from the vertex number alone. The far-plane point
    // is linear across the screen in homogeneous form, so it is found per corner, not per pixel.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* const kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 d = normalize(vFar.xyz / vFar.w);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55)) : mix(uHorizon, uGround, min(-d.y * 5.0, 1.0));
    oColor = vec4(color, 1.0);
}
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uColor;
    if (c.a < 0.004) discard;
    oColor = c;
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace platform::render::shaders
