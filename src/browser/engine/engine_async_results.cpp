// Results the engine delivers later: a script's value, a page's source.

#include "engine_private.h"

namespace mgx::engine::detail {

void onScriptResult(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes back the heap copy made when the script was started, so both ways out free it.
    std::unique_ptr<ScriptCallback> done(static_cast<ScriptCallback*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        const wxString message = fromUtf8(error ? error->message : nullptr);
        g_clear_error(&error);
        (*done)(false, message);
        return;
    }
    wxString text;
    // A script that ends in undefined or null succeeds with empty text; converting it would give
    // the word itself.
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        gchar* s = jsc_value_to_string(value);
        text = fromUtf8(s);
        g_free(s);
    }
    g_object_unref(value);
    (*done)(true, text);
}

void onSourceData(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<StringVisitorRef> visitor(static_cast<StringVisitorRef*>(data));
    gsize length = 0;
    guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, nullptr);
    // On failure the visitor is released without a call to Visit.
    if (!bytes)
        return;
    const char* chars = reinterpret_cast<const char*>(bytes);
    // FromUTF8 gives an empty string for bytes it cannot decode, so empty text with a length above
    // 0 means the decoding failed: a lone byte E9 then becomes é.
    wxString text = wxString::FromUTF8(chars, length);
    // Not UTF-8: keep the bytes rather than lose the page.
    if (text.empty() && length > 0)
        text = wxString(chars, wxConvISO8859_1, length);
    g_free(bytes);
    (*visitor)->Visit(text);
}
} // namespace mgx::engine::detail
