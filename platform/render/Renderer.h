#pragma once
// A frame of the desktop game: the 3D scene, the canvases, the immediate-mode
// GUI labels and the ad overlays, drawn at the engine's screen size into an
// offscreen target that is then shown in the window or read back for a
// screenshot. Reads the engine's data only: drawing never changes the game.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Gl.h"

namespace engine {
class Engine;
class Component;
}  // namespace engine

namespace platform::render {

class SceneRenderer;
class UiPainter;
class LabelGui;
class AdOverlay;
class TextureCache;

struct RenderOptions {
    bool gles = false;
    // Multisampling of the 3D pass (0 or 1: none) and the shadow map's size; below 0, chosen
    // for the GPU: a software renderer (llvmpipe in CI) gets none and 1024, others 4 and 2048.
    int samples = -1;
    int shadowMapSize = -1;
};

// Whether the context draws in software (llvmpipe, softpipe, SwiftShader).
bool softwareRenderer();

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// Writes an RGBA image as PNG (creating the folder); false with `error` naming the file.
bool writePng(const std::filesystem::path& file, const FrameImage& image, std::string& error);

class Renderer {
public:
    // Needs a current GL context; throws GlError when the driver refuses a shader or target.
    Renderer(engine::Engine& engine, RenderOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The handlers that pointers hold down, drawn pressed.
    void setPressed(std::vector<const engine::Component*> pressed) { pressed_ = std::move(pressed); }

    // Draws the frame at the engine's screen size; the immediate-mode labels come
    // from the engine's current GUI (this renderer's LabelGui, or a recording one).
    void drawFrame();
    // Shows the last frame in the window's framebuffer of that size.
    void present(int width, int height);
    FrameImage readFrame() const;
    bool screenshot(const std::filesystem::path& file, std::string& error) const;

    LabelGui& gui() { return *gui_; }
    AdOverlay& ads() { return *ads_; }
    SceneRenderer& scene() { return *scene_; }
    UiPainter& painter() { return *painter_; }
    // Milliseconds of CPU time the last drawFrame took (the GPU may still be busy).
    double lastFrameMs() const { return lastFrameMs_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void resize(int width, int height);
    void releaseTargets();

    engine::Engine& engine_;
    RenderOptions options_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<LabelGui> gui_;
    std::unique_ptr<LabelGui> replayGui_;
    std::unique_ptr<AdOverlay> ads_;
    std::vector<const engine::Component*> pressed_;
    // The 3D pass draws into `sceneFbo_` (multisampled when asked), resolved into `finalFbo_`.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint finalFbo_ = 0, finalColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    double lastFrameMs_ = 0.0;
};

}  // namespace platform::render
