/*
 * Turns the text of an interface description into an XML document, and reads such texts from
 * downloaded files. Text reaches the XML loader as UTF-8 bytes, through a stream that a stop flag
 * can end early, and a parse counts only if it leaves a root element. A separate check picks the
 * encoding name out of the XML declaration, so a caller can tell before parsing whether converters
 * are needed. A file is read either straight to text or as bytes decoded later, with the same
 * detection.
 */
#include "interface_text.h"

#include "unicode_text.h"
#include "xml_loading.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace mgx {

namespace {

// Bytes in memory that run dry once stop is set: the parser, which reads a
// few kilobytes at a time, then ends at once with a malformed document.
class StoppableInput : public wxInputStream {
public:
    // Copies nothing: the bytes and the flag must outlive the stream.
    StoppableInput(const char* data, size_t size, const std::atomic<bool>& stop)
        : data_(data), size_(size), stop_(stop)
    {
    }

    size_t GetSize() const override { return size_; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // Relaxed order is enough, since the flag announces no other data; a stop seen one read
        // later does no harm.
        if (stop_.load(std::memory_order_relaxed) || position_ >= size_) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        const size_t count = std::min(size, size_ - position_);
        std::memcpy(buffer, data_ + position_, count);
        position_ += count;
        return count;
    }

private:
    const char* data_;
    size_t size_;
    size_t position_ = 0;
    const std::atomic<bool>& stop_;
};

// The encoding named by text's XML declaration, UTF-8 without one; nothing
// when its name cannot be told.
std::optional<wxString> declaredEncoding(const wxString& text)
{
    if (!text.StartsWith("<?xml"))
        return wxString("UTF-8");
    const size_t end = text.find("?>");
    // Without a closing "?>" only the first 200 characters are searched.
    const wxString declaration = text.substr(0, end == wxString::npos ? 200 : end);
    const size_t name = declaration.find("encoding");
    if (name == wxString::npos)
        return wxString("UTF-8");
    // Skips the 8 letters of "encoding": from encoding = 'utf-8' the rest is = 'utf-8', and the
    // name ends at the same quote that opened it.
    wxString rest = declaration.substr(name + 8).Trim(false);
    if (!rest.StartsWith("=", &rest))
        return std::nullopt;
    rest.Trim(false);
    if (rest.empty() || (rest[0] != '"' && rest[0] != '\''))
        return std::nullopt;
    const size_t close = rest.find(rest[0], 1);
    if (close == wxString::npos)
        return std::nullopt;
    return rest.substr(1, close - 1);
}

} // namespace

bool parseInterfaceText(const wxString& text, wxXmlDocument& doc)
{
    const std::atomic<bool> never{false};
    return parseInterfaceText(text, doc, never);
}

bool parseInterfaceText(const wxString& text, wxXmlDocument& doc, const std::atomic<bool>& stop)
{
    if (!holdsOnlyUnicode(text))
        return false; // no XML, and the toolkit could not encode it
    // Must stay alive until loadXml returns, as the stream reads from it.
    const wxScopedCharBuffer bytes = text.utf8_str();
    StoppableInput stream(bytes.data(), bytes.length(), stop);
    wxLogNull quiet;
    if (loadXml(stream, doc) != XmlLoad::Loaded)
        return false;
    return doc.GetRoot() != nullptr;
}

bool needsEncodingConverter(const wxString& text)
{
    const std::optional<wxString> encoding = declaredEncoding(text);
    if (!encoding)
        return true;
    // Compared without regard to case, so "utf-8" needs no converter.
    for (const char* known : {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"})
        if (encoding->IsSameAs(known, false))
            return false;
    return true;
}

wxString readDownloadedText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvAuto(wxFONTENCODING_ISO8859_1));
    return text;
}

std::string readDownloadedBytes(const wxString& path)
{
    std::string bytes;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return bytes;
    char buffer[65536];
    size_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    return bytes;
}

wxString decodeDownloadedText(const std::string& bytes)
{
    // The length is passed because UTF-16 text holds zero bytes.
    return wxString(bytes.data(), wxConvAuto(wxFONTENCODING_ISO8859_1), bytes.size());
}

bool isMenuDownload(const wxString& path)
{
    return path.EndsWith("menu.xml");
}

} // namespace mgx
