/*
 * Builds an ordered JSON value from the events of the library's SAX parser. Read() starts the
 * parse, and each value passes through place(), which makes it the root or adds it to the
 * innermost open container. Opening a container places it empty and pushes a frame that points to
 * it; closing it pops the frame. A callback that returns false stops the parse, with the reason
 * left in error_ for Read() to return.
 */
#include "JsonDocumentReader.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace savestool {
namespace {

using Json = nlohmann::ordered_json;

// The library's SAX interface, building the value as it goes.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool v) { return place(Json(v)); }
    bool number_integer(number_integer_t v) { return place(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return place(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return place(Json(v)); }
    bool string(string_t& v) { return place(Json(std::move(v))); }
    bool binary(binary_t& v) { return place(Json::binary(std::move(v))); }

    bool start_object(std::size_t) {
        if (!place(Json::object()))
            return false;
        // place() has just set last_ to the new container inside its parent, so it must run before
        // the push.
        stack_.push_back({last_, {}, {}, 0});
        return true;
    }
    bool key(string_t& k) {
        Frame& f = stack_.back();
        // The path leaves out the innermost frame, whose key is still the previous one, and so
        // names the object itself: a second "gold" in PlayerData is reported in "/PlayerData", a
        // repeated top-level key in "/".
        if (!f.keys.insert(k).second) {
            error_ = "the key \"" + k + "\" appears twice in " + path(stack_.size() - 1);
            return false;
        }
        f.key = std::move(k);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (!place(Json::array()))
            return false;
        stack_.push_back({last_, {}, {}, 0});
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        if (e.id == 406) {  // a number beyond the range of a double
            // Here the full depth is used, so the path ends at the number itself, such as
            // "/TipsLevel/2" for the third element.
            error_ = "the number " + token + " at " + path(stack_.size()) + " (byte " +
                     std::to_string(position) + ") is out of range";
        } else {
            error_ = std::string("the document is not valid JSON: ") + e.what();
        }
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    struct Frame {
        Json* value;
        std::unordered_set<std::string> keys;
        std::string key;
        // Elements added so far, which is also the position of the one being read. Only arrays use
        // it; objects use keys and key.
        std::size_t index;
    };

    // Children are added to a container only while it is the innermost open
    // one, so the pointers on the stack stay valid.
    bool place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            last_ = &root_;
            return true;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            auto& array = f.value->get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            ++f.index;
            last_ = &array.back();
        } else {
            // The container's own append: the key is known to be new.
            auto& object = f.value->get_ref<Json::object_t&>();
            // The key is copied and not moved, because path() still needs it while the value is
            // open.
            object.Container::emplace_back(f.key, std::move(v));
            last_ = &object.back().second;
        }
        return true;
    }

    // "/PlayerData/gold" for the first `depth` open containers and the key
    // or index in hand at the innermost.
    std::string path(std::size_t depth) const {
        std::string out;
        for (std::size_t i = 0; i < depth && i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            out += '/';
            out += f.value->is_array() ? std::to_string(f.index) : f.key;
        }
        return out.empty() ? "/" : out;
    }

    Json root_;
    Json* last_ = nullptr;
    std::vector<Frame> stack_;
    std::string error_;
};

}  // namespace

engine::Result<nlohmann::ordered_json> JsonDocumentReader::Read(std::string_view text) {
    Builder builder;
    if (!Json::sax_parse(text, &builder))
        return engine::makeError(builder.error());
    // The frames point into root_, so it is moved out only after the parse has ended.
    return std::move(builder.root());
}

}  // namespace savestool
