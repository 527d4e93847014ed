/*
 * Holds the GLSL source for the lit, shadow, sky, sprite and UI passes, as pairs of vertex and
 * fragment shaders that link through varyings of the same name. No string has a version line, and
 * the lit fragment shader tests SHADOWS and POINT_LIGHTS without defining them, so a preamble with
 * these must go in front before compiling. Mesh data shares fixed attribute slots: position 0,
 * normal 1, texture coordinates 2, then per-instance data from 3 to 8. The UI pair has a vertex
 * layout of its own.
 */
#include "platform/render/Shaders.h"

namespace platform::render::shaders {

// Slots 3 to 6 hold the columns of the model matrix. The cofactor matrix equals the inverse
// transpose times the determinant, so its sign must be undone when the determinant, dot(m[0],
// cofactor[0]), is negative: scale (-1, 1, 1) gives cofactors (1, -1, -1), and the flip turns
// normal (1, 0, 0) into (-1, 0, 0) as it should. A scale of zero can leave no normal at all, hence
// the fallback to straight up instead of a division by zero.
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
// Few varyings: a software rasteriser sets each up per triangle on the thread that draws.
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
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
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uProjection * (uView * world);
}
)";

// The normal is flipped towards the camera before shadowFactor runs, because the lookup is pushed
// along it; the wrong sign would push it into the surface. That push is one texel facing the light
// and three at grazing angles. With a shadow distance of 100, shadows fade from 85 to 100. Point
// light falloff is (1 - (d / range)^2)^2, so 0.5625 at half range. A cosine cannot be below -1, so
// a spot w under -1.5 marks a light without a cone; w = 0.5 gives full strength from 0.6. Fog
// comes last, so it also hides highlights and emission, but leaves alpha alone.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if SHADOWS
uniform sampler2DArrayShadow uShadowMap;  // a layer per cascade
uniform mat4 uLightView;
uniform vec3 uCascadeScale[2];  // light view to map coordinates and depth
uniform vec3 uCascadeOffset[2];
uniform vec2 uCascadeTexel;  // the world size of a texel in each cascade
uniform float uCascadeSplit;
uniform float uShadowTexel;
uniform vec3 uShadowEye;
uniform vec3 uShadowForward;
uniform float uShadowDistance;
#endif
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec4 uPointColor[4];
uniform vec4 uSpotDirectionCos[4];
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
layout(location = 0) out vec4 oColor;

#if SHADOWS
// n: the normal on the side being lit, whichever way the mesh winds; nDotL: its light.
float shadowFactor(vec3 n, float nDotL) {
    vec3 rel = vWorld - uShadowEye;
    // The fine cascade holds the view up to the split, the coarse one the rest. No branches:
    // a software rasteriser would run both sides anyway.
    bool fine = dot(rel, uShadowForward) < uCascadeSplit;
    vec3 scale = fine ? uCascadeScale[0] : uCascadeScale[1];
    vec3 offset = fine ? uCascadeOffset[0] : uCascadeOffset[1];
    // Look a little off the surface on the lit side, a texel and more where the light grazes it
    // (there one texel spans a long run of depths), so a surface does not shadow itself.
    float lean = 1.0 + 2.0 * sqrt(max(1.0 - nDotL * nDotL, 0.0));
    vec3 world = vWorld + n * ((fine ? uCascadeTexel.x : uCascadeTexel.y) * lean);
    vec3 p = (uLightView * vec4(world, 1.0)).xyz * scale + offset;
    float layer = fine ? 0.0 : 1.0;
    // Four filtered lookups half a texel apart: each compares a 2 x 2 block, together a soft 3 x 3.
    float o = uShadowTexel * 0.5;
    float sum = texture(uShadowMap, vec4(p.xy + vec2(-o, -o), layer, p.z)) +
                texture(uShadowMap, vec4(p.xy + vec2(o, -o), layer, p.z)) +
                texture(uShadowMap, vec4(p.xy + vec2(-o, o), layer, p.z)) +
                texture(uShadowMap, vec4(p.xy + vec2(o, o), layer, p.z));
    // Fade out towards the shadow distance instead of ending in a line.
    return mix(sum * 0.25, 1.0, smoothstep(0.85 * uShadowDistance, uShadowDistance, length(rel)));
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
    float shadow = shadowFactor(n, diffuse);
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
    color = mix(uFogColor, color, fogVisibility(length(vWorld - uCameraPosition)));
    oColor = vec4(color, vColor.a);
}
)";

// Reads the same instance slots as the lit vertex shader, so one instance buffer can serve both.
// The matrix must agree with the lit shader's uLightView, scale and offset for the same cascade:
// clip x of -1 here is map coordinate 0 there, and 0 is 0.5. If they differ, shadows shift away
// from their casters.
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

// Depth is written without help from the shader, so there is nothing to compute. Nothing is
// discarded by alpha either: a mesh drawn here casts a solid shadow.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs a draw of three vertices and no attributes; the corners are (-1, -1), (3, -1) and (-1, 3).
// Depth comes out as exactly 1, so over a cleared depth buffer the test must accept equal values.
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

// Divides by w per pixel, after interpolation, and takes the result as a direction from the
// origin, so the inverse matrix has to leave out the camera's position. Both blends start from the
// horizon colour at y = 0, which avoids a seam; the ground colour is complete at y = -0.2.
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

// Scales by xy, then offsets by zw: (0.25, 0.5, 0.5, 0) picks u from 0.5 to 0.75 and v from 0 to
// 0.5. A negative scale with a matching offset mirrors the picture.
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

// The cutoff sits just above 1/255, so nearly invisible pixels write neither colour nor depth.
// Lighting and fog are not applied to sprites.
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

// Colour travels with each vertex, so differently tinted elements can share a draw call. The
// projection alone decides the units and which way y runs.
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

// The texture is always sampled, so a plain coloured shape needs a white texel under it.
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
