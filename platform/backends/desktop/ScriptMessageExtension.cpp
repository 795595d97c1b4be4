// The web-process extension behind the pages' script messages, loaded by the engine into each of its
// web processes. It defines window.webkit.messageHandlers.NAME.postMessage(body) in every frame, as the
// engine's own bridge does, and sends each post to the web view with the frame it came from, so that
// the application decides which frames may reach it. It runs in the engine's process, which is built
// without the sanitizers, and so is built without them too.
#include "platform/backends/desktop/ScriptMessageChannel.hpp"

#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace channel = desktop::scriptmessages;

struct Extension {
    WebKitWebExtension* extension = nullptr;
    std::vector<std::string> names;
};

Extension& extension() {
    static Extension* const state = new Extension;
    return *state;
}

// One handler's postMessage in one frame's document. The page is looked up at each post, since it
// may be gone while the page's script still holds the function.
struct Poster {
    std::string name;
    guint64 pageID;
    WebKitFrame* frame;
};

void freePoster(gpointer data) {
    auto* poster = static_cast<Poster*>(data);
    g_object_unref(poster->frame);
    delete poster;
}

void post(JSCValue* body, gpointer data) {
    const auto* poster = static_cast<const Poster*>(data);
    auto* page = webkit_web_extension_get_page(extension().extension, poster->pageID);
    if (page == nullptr) {
        return;
    }
    // A body that JSON cannot write (undefined, a function), or too long to carry, goes as null.
    g_autofree char* json = body != nullptr ? jsc_value_to_json(body, 0) : nullptr;
    const bool carried = json != nullptr && std::strlen(json) <= channel::longestBody;
    const char* uri = webkit_frame_get_uri(poster->frame);
    GVariant* parameters =
        g_variant_new(channel::postType, poster->name.c_str(), carried ? json : "null",
                      webkit_frame_is_main_frame(poster->frame), uri != nullptr ? uri : "");
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(channel::postName, parameters), nullptr,
                                         nullptr, nullptr);
}

JSCValue* newObject(JSCContext* context) { return jsc_value_new_object(context, nullptr, nullptr); }

void defineMessageHandlers(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer /*unused*/) {
    g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
    g_autoptr(JSCValue) handlers = newObject(context);
    for (const auto& name : extension().names) {
        auto* poster = new Poster{name, webkit_web_page_get_id(page), WEBKIT_FRAME(g_object_ref(frame))};
        g_autoptr(JSCValue) postMessage = jsc_value_new_function(context, "postMessage", G_CALLBACK(post), poster,
                                                                 freePoster, G_TYPE_NONE, 1, JSC_TYPE_VALUE);
        g_autoptr(JSCValue) handler = newObject(context);
        jsc_value_object_set_property(handler, "postMessage", postMessage);
        jsc_value_object_set_property(handlers, name.c_str(), handler);
    }
    g_autoptr(JSCValue) webkitNamespace = newObject(context);
    jsc_value_object_set_property(webkitNamespace, "messageHandlers", handlers);
    g_autoptr(JSCValue) window = jsc_context_get_global_object(context);
    jsc_value_object_define_property_data(window, "webkit", JSC_VALUE_PROPERTY_ENUMERABLE, webkitNamespace);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* webExtension,
                                                                               const GVariant* data) {
    auto& state = extension();
    state.extension = webExtension;
    auto* names = const_cast<GVariant*>(data);
    if (names == nullptr || !g_variant_is_of_type(names, G_VARIANT_TYPE(channel::namesType))) {
        return;  // no handlers: the pages get no bridge at all
    }
    GVariantIter iterator;
    g_variant_iter_init(&iterator, names);
    const char* name = nullptr;
    while (g_variant_iter_next(&iterator, "&s", &name)) {
        state.names.emplace_back(name);
    }
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(defineMessageHandlers),
                     nullptr);
}
