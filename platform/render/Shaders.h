#pragma once
// Shader sources, without their version line (Gl.h adds it). Only what GLSL
// 3.30 core and GLSL ES 3.00 share is used.

namespace platform::render::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::render::shaders
