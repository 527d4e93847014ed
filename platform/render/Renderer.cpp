/*
 * Produces one finished frame offscreen and then shows it or reads it back. drawFrame() sizes the
 * targets, lets the scene renderer draw into the scene framebuffer, resolves that into the final
 * one when it is multisampled, and paints canvases, labels and ads on top. present() and
 * readFrame() both work from the final framebuffer, so they show the last drawn frame and do
 * nothing useful before the first. Without multisampling the two framebuffers are the same object,
 * which the resolve and the release have to allow for.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <stb/stb_image_write.h>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "platform/render/AdOverlay.h"
#include "platform/render/LabelGui.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Textures.h"
#include "platform/render/UiPainter.h"

namespace platform::render {

bool writePng(const std::filesystem::path& file, const FrameImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4) {
        error = "cannot write " + file.string() + ": no image";
        return false;
    }
    std::error_code ec;
    // A failure to create the folder does not end the call; its message is added if the write then
    // fails as well.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + file.string() + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

bool softwareRenderer() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on failure, for instance with no current context, and that counts
    // as not software.
    const std::string name = r ? r : "";
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

Renderer::Renderer(engine::Engine& engine, RenderOptions options) : engine_(engine), options_(options) {
    const bool software = softwareRenderer();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = options_.samples >= 0 ? options_.samples : software ? 0 : 4;
    // One sample is the same as none and is stored as 0; a request for 8 where the driver allows 4
    // becomes 4.
    samples_ = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
    // The order matters: the scene renderer and the painter are given the texture cache, and both
    // label GUIs the painter. The members are declared in this order too, so they are destroyed in
    // reverse.
    textures_ = std::make_unique<TextureCache>(engine.content().root(), engine.log());
    scene_ = std::make_unique<SceneRenderer>(options_.gles, *textures_, engine.log());
    scene_->setShadowMapSize(options_.shadowMapSize > 0 ? options_.shadowMapSize : software ? 1024 : 2048);
    painter_ = std::make_unique<UiPainter>(options_.gles, engine.content().root(), *textures_, engine.log());
    gui_ = std::make_unique<LabelGui>(*painter_, engine);
    // A second label GUI, so that replaying a recording does not overwrite the labels laid out in
    // gui_.
    replayGui_ = std::make_unique<LabelGui>(*painter_, engine);
    ads_ = std::make_unique<AdOverlay>(engine);
}

Renderer::~Renderer() {
    // The engine has to let go of gui_ before the member is destroyed, or it would be left
    // referring to a dead object.
    if (&engine_.gui() == gui_.get()) engine_.setGui(nullptr);
    releaseTargets();
}

void Renderer::releaseTargets() {
    // When both names are the same framebuffer, it is deleted once, through finalFbo_.
    if (sceneFbo_ && sceneFbo_ != finalFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (finalFbo_) glDeleteFramebuffers(1, &finalFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (finalColor_) glDeleteRenderbuffers(1, &finalColor_);
    sceneFbo_ = finalFbo_ = sceneColor_ = sceneDepth_ = finalColor_ = 0;
    // With the size back at zero, the next resize() allocates again even for the same dimensions.
    width_ = height_ = 0;
}

void Renderer::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    releaseTargets();
    const auto storage = [&](GLuint& rb, GLenum format, int samples) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &finalFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    storage(finalColor_, GL_RGBA8, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, finalColor_);
    if (samples_ > 1) {
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        storage(sceneColor_, GL_RGBA8, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    } else {
        sceneFbo_ = finalFbo_;
    }
    // The scene framebuffer is still bound here, whichever of the two it is. Its depth needs the
    // same sample count as its colour, or the framebuffer is incomplete.
    storage(sceneDepth_, GL_DEPTH_COMPONENT24, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GlError("the frame target of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GlError("the resolved frame target is incomplete");
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Stored last: if a check above throws, the size stays 0 and the next frame tries again.
    width_ = width;
    height_ = height;
}

void Renderer::drawFrame() {
    const auto started = std::chrono::steady_clock::now();
    const auto* screen = engine_.system<engine::Screen>();
    const int w = screen ? screen->width() : 1280, h = screen ? screen->height() : 720;
    resize(w, h);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    scene_->draw(engine_, w, h);
    if (sceneFbo_ != finalFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo_);
        // Resolves the samples. Source and target rectangles are equal, as GL demands of a
        // multisampled blit; depth stays behind because the interface does not use it.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    painter_->begin(w, h);
    painter_->drawCanvases(engine_, pressed_);
    // This renderer's kind of GUI has been laid out already, a recording is laid out now, and with
    // a GUI of another kind no labels are drawn.
    if (auto* own = dynamic_cast<LabelGui*>(&engine_.gui())) {
        own->draw(*painter_, w);
    } else if (auto* recorded = dynamic_cast<engine::RecordingGui*>(&engine_.gui())) {
        replayGui_->replay(*recorded);
        replayGui_->draw(*painter_, w);
    }
    ads_->draw(*painter_);
    painter_->end();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    lastFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::present(int width, int height) {
    if (!finalFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (width != width_ || height != height_) {
        // Between a resize and the frame that follows it: fill the rest black.
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A larger window keeps the frame's pixels at the lower left: 1280 x 720 in 1600 x 900 leaves
    // black above and to the right. A smaller window gets the whole frame squeezed to fit.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, std::min(width, width_), std::min(height, height_),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

FrameImage Renderer::readFrame() const {
    FrameImage img;
    // Before the first frame the image is empty, which writePng() turns into an error for
    // screenshot().
    if (!finalFbo_) return img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(std::size_t(width_) * height_ * 4);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; images from the top. The game's frame is opaque.
    const std::size_t row = std::size_t(width_) * 4;
    // At height 720, image row 0 comes from GL row 719.
    for (int y = 0; y < height_; ++y)
        std::copy_n(raw.data() + std::size_t(height_ - 1 - y) * row, row, img.rgba.data() + std::size_t(y) * row);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Renderer::screenshot(const std::filesystem::path& file, std::string& error) const {
    return writePng(file, readFrame(), error);
}

}  // namespace platform::render
