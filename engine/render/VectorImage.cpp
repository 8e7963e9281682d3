#include "engine/render/VectorImage.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

struct VectorImage::Parsed {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;  // intrinsic size in pixels
    ~Parsed() {
        if (handle)
            g_object_unref(handle);
    }
};

VectorImage::VectorImage(std::string name, std::string svg)
    : name_(std::move(name)), svg_(std::move(svg)) {}

std::string VectorImage::wrapBody(const std::string& body, float left, float top, float width,
                                  float height) {
    char box[128];
    std::snprintf(box, sizeof box, "%g %g %g %g", left, top, width, height);
    char size[64];
    std::snprintf(size, sizeof size, "width=\"%g\" height=\"%g\"", width, height);
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + size + " viewBox=\"" + box +
           "\">" + body + "</svg>";
}

// librsvg, cairo and GLib are used under one process-wide lock. Each of
// them is thread-safe for separate objects, but they synchronise through
// their own atomics, which ThreadSanitizer cannot see in these
// uninstrumented libraries; with one lock every use is ordered for it too.
// Rasterising vector icons is thereby serial across the renderer's workers
// (everything else they do stays parallel).
std::mutex& VectorImage::libraryMutex() {
    static std::mutex m;
    return m;
}

VectorImage::~VectorImage() {
    std::lock_guard lock(libraryMutex());
    parsed_.reset();
}

Status VectorImage::parse() const {
    std::lock_guard lock(libraryMutex());
    return parseLocked();
}

Status VectorImage::parseLocked() const {
    if (!tried_) {
        tried_ = true;
        GError* err = nullptr;
        RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg_.data()),
                                                  svg_.size(), &err);
        if (!h) {
            error_ = "vector image '" + name_ +
                     "' does not parse: " + (err ? err->message : "unknown error");
            if (err)
                g_error_free(err);
        } else {
            auto p = std::make_unique<Parsed>();
            p->handle = h;
            gdouble w = 0, hgt = 0;
            if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w <= 0 || hgt <= 0) {
                RsvgRectangle ink{}, logical{};
                if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr)) {
                    w = logical.width;
                    hgt = logical.height;
                }
            }
            if (w <= 0 || hgt <= 0)
                error_ = "vector image '" + name_ + "' has no size (width, height or viewBox)";
            p->width = w;
            p->height = hgt;
            if (error_.empty())
                parsed_ = std::move(p);
        }
    }
    if (!error_.empty())
        return makeError(error_);
    return Status::success();
}

SurfacePtr VectorImage::rasterize(int width, int height) const {
    if (width <= 0 || height <= 0)
        return nullptr;
    SurfacePtr out = createArgbSurface(width, height);
    if (!out)
        return nullptr;
    std::lock_guard lock(libraryMutex());
    if (Status s = parseLocked(); !s.ok()) {
        if (!logged_)
            Log::warning("renderer: " + s.error().message);
        logged_ = true;
        return nullptr;
    }
    cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cs);
        return nullptr;
    }
    {
        const double s = std::min(width / parsed_->width, height / parsed_->height);
        const double w = parsed_->width * s, h = parsed_->height * s;
        const RsvgRectangle viewport{(width - w) / 2, (height - h) / 2, w, h};
        cairo_t* cr = cairo_create(cs);
        GError* err = nullptr;
        if (!rsvg_handle_render_document(parsed_->handle, cr, &viewport, &err)) {
            if (!logged_)
                Log::warning("renderer: vector image '" + name_ +
                             "' does not draw: " + (err ? err->message : "unknown error"));
            logged_ = true;
            if (err)
                g_error_free(err);
        }
        cairo_destroy(cr);
    }
    cairo_surface_flush(cs);
    {
        // Cairo keeps premultiplied native-endian ARGB words; our surfaces
        // hold straight alpha in the same word layout.
        const unsigned char* src = cairo_image_surface_get_data(cs);
        const int stride = cairo_image_surface_get_stride(cs);
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * stride);
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) +
                                                         y * out->pitch);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = in[x];
                const std::uint32_t a = p >> 24;
                if (a == 0) {
                    row[x] = 0;
                } else if (a == 255) {
                    row[x] = p;
                } else {
                    auto un = [a](std::uint32_t c) {
                        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                    };
                    row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
                             un(p & 0xFF);
                }
            }
        }
    }
    cairo_surface_destroy(cs);
    return out;
}

}  // namespace engine
