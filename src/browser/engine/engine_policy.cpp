// What a view's main frame may show, asked of its client before a page of
// another address replaces the one shown; whether a navigation may send its
// request, asked before it leaves; and who asked for a load, a popup or a
// download: the Referer of the request, and whether a click started it.

#include "engine_private.h"

namespace mgx::engine::detail {

namespace {

// Enough for the navigations of a page and its frames that a response or a
// download may still follow.
const size_t navigationsKept = 32;

bool sendsForm(WebKitURIRequest* request)
{
    const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
    return method && g_ascii_strcasecmp(method, "POST") == 0;
}

void remember(Link* link, WebKitNavigationAction* action)
{
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri)
        return;
    link->navigations.push_back({uri, webkit_navigation_action_is_user_gesture(action) != FALSE, sendsForm(request)});
    while (link->navigations.size() > navigationsKept)
        link->navigations.pop_front();
}

NavigationType typeOf(WebKitNavigationAction* action)
{
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return NavigationType::Link;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationType::FormResubmitted;
    default:
        return NavigationType::Other;
    }
}

// Holds the engine's decision until the client gives it.
class PolicyCallback : public NavigationCallback {
public:
    explicit PolicyCallback(WebKitPolicyDecision* decision) : decision_(WEBKIT_POLICY_DECISION(g_object_ref(decision))) {}
    ~PolicyCallback() override
    {
        Stop();
        g_object_unref(decision_);
    }
    void Go() override
    {
        if (!decided_)
            webkit_policy_decision_use(decision_);
        decided_ = true;
    }
    void Stop() override
    {
        if (!decided_)
            webkit_policy_decision_ignore(decision_);
        decided_ = true;
    }

private:
    WebKitPolicyDecision* decision_;
    bool decided_ = false;
};

gboolean decideNavigation(Link* link, WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    remember(link, action);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    NavigationAction navigation;
    navigation.url = fromUtf8(request ? webkit_uri_request_get_uri(request) : nullptr);
    navigation.type = typeOf(action);
    navigation.redirect = webkit_navigation_action_is_redirect(action) != FALSE;
    navigation.initiator = initiatorOf(nullptr, request);
    navigation.initiator.userGesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    BrowserRef browser = link->browser;
    BrowserAccess::client(*browser)->OnBeforeNavigation(
        browser, navigation, std::make_shared<PolicyCallback>(WEBKIT_POLICY_DECISION(decision)));
    return TRUE;
}

// Whether the engine shows the response in the frame: what it cannot show
// and what the server sends as an attachment is downloaded instead.
bool showsResponse(WebKitResponsePolicyDecision* decision)
{
    if (!webkit_response_policy_decision_is_mime_type_supported(decision))
        return false;
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
    char* disposition = nullptr;
    if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
        return true;
    const bool attachment = g_ascii_strcasecmp(disposition, "attachment") == 0;
    g_free(disposition);
    return !attachment;
}

} // namespace

Initiator initiatorOf(const Link* link, WebKitURIRequest* request)
{
    Initiator initiator;
    if (!request)
        return initiator;
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        initiator.referrer = fromUtf8(soup_message_headers_get_one(headers, "Referer"));
    const char* uri = webkit_uri_request_get_uri(request);
    if (link && uri)
        for (auto n = link->navigations.rbegin(); n != link->navigations.rend(); ++n)
            if (n->uri == uri) {
                initiator.userGesture = n->userGesture;
                break;
            }
    initiator.sendsForm = sendsForm(request);
    return initiator;
}

bool sentForm(const Link* link, const char* uri)
{
    if (!link || !uri)
        return false;
    for (auto n = link->navigations.rbegin(); n != link->navigations.rend(); ++n)
        if (n->uri == uri)
            return n->sendsForm;
    return false;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    Link* link = static_cast<Link*>(data);
    // Any frame's: the engine does not tell which one navigates.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return decideNavigation(link, WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE; // popups are decided when the engine asks for their view
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response) || !showsResponse(response))
        return FALSE;
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    const char* uri = answer ? webkit_uri_response_get_uri(answer) : nullptr;
    if (!uri && request)
        uri = webkit_uri_request_get_uri(request);
    BrowserRef browser = link->browser;
    // After a redirect the request is the one to the address that answered,
    // still naming the page that asked first.
    const Initiator initiator = initiatorOf(link, request);
    if (!BrowserAccess::client(*browser)->OnBeforeBrowse(browser, fromUtf8(uri), initiator))
        return FALSE;
    // The load ends as a policy change, which the view takes for no error.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

} // namespace mgx::engine::detail
