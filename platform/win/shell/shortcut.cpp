/*
 * Writes and reads .lnk files through a shell link COM object. Each call builds a LinkObject,
 * which opens COM for the thread, creates the link and fetches its IPersistFile side. The call
 * then either sets the fields and saves, or loads and reads them back through LinkText. The first
 * failing step's HRESULT is returned as it is.
 */
#include "platform/win/shell/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <vector>

#include "platform/win/wide_text.h"

namespace kelvash::win {

namespace {

// COM for the calling thread while the object lives; a thread that has it
// already (in either model) keeps it.
class ComScope {
public:
    // Apartment-threaded; a thread already in this model gets S_FALSE, which counts as success and
    // so is balanced by CoUninitialize in the destructor.
    ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // RPC_E_CHANGED_MODE means the thread is already multithreaded: COM works, but this object did
    // not open it and so does not close it.
    bool Usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }
    HRESULT Result() const { return hr_; }

private:
    HRESULT hr_;
};

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** Out() { return &p_; }
    T* operator->() const { return p_; }

private:
    T* p_ = nullptr;
};

// A new shell link object and its file side.
HRESULT MakeShellLink(ComPtr<IShellLinkW>& shellLink, ComPtr<IPersistFile>& file)
{
    const HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                          reinterpret_cast<void**>(shellLink.Out()));
    if (FAILED(hr)) return hr;
    return shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()));
}

// COM, a new shell link object and its file side, for one call; result
// says whether all of them came.
struct LinkObject {
    // Declared first, so COM is open before result's initializer creates the link, and it is
    // closed only after file and link are released.
    ComScope com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    HRESULT result;
    // When COM cannot be used, its HRESULT becomes the result and no object is created.
    LinkObject() : result(com.Usable() ? MakeShellLink(link, file) : com.Result()) {}
};

// A text of the link through one of IShellLinkW's getters.
template <typename Get>
std::string LinkText(Get get)
{
    // 32768 wide characters, the longest path Windows takes; zero-filled, so a getter that
    // succeeds without writing gives "".
    std::vector<wchar_t> buffer(32768, L'\0');
    if (FAILED(get(buffer.data(), static_cast<int>(buffer.size())))) return {};
    // Converted up to the first NUL only.
    return Utf8(buffer.data());
}

}  // namespace

long WriteShortcut(const std::string& link, const Shortcut& shortcut)
{
    LinkObject object;
    HRESULT hr = object.result;
    if (FAILED(hr)) return hr;
    ComPtr<IShellLinkW>& shellLink = object.link;
    ComPtr<IPersistFile>& file = object.file;
    if (FAILED(hr = shellLink->SetPath(Wide(shortcut.target).c_str()))) return hr;
    if (FAILED(hr = shellLink->SetArguments(Wide(shortcut.arguments).c_str()))) return hr;
    if (FAILED(hr = shellLink->SetWorkingDirectory(Wide(shortcut.workingFolder).c_str()))) return hr;
    if (FAILED(hr = shellLink->SetDescription(Wide(shortcut.description).c_str()))) return hr;
    // An empty iconPath sets no location, which leaves the target's own icon.
    if (!shortcut.iconPath.empty() &&
        FAILED(hr = shellLink->SetIconLocation(Wide(shortcut.iconPath).c_str(), shortcut.iconIndex)))
        return hr;
    return file->Save(Wide(link).c_str(), TRUE);
}

long ReadShortcut(const std::string& link, Shortcut& shortcut)
{
    LinkObject object;
    HRESULT hr = object.result;
    if (FAILED(hr)) return hr;
    ComPtr<IShellLinkW>& shellLink = object.link;
    ComPtr<IPersistFile>& file = object.file;
    if (FAILED(hr = file->Load(Wide(link).c_str(), STGM_READ))) return hr;
    // Cleared only after the load succeeded, so a failed read leaves the caller's shortcut
    // untouched.
    shortcut = {};
    shortcut.target = LinkText([&](wchar_t* b, int n) { return shellLink->GetPath(b, n, nullptr, 0); });
    shortcut.arguments = LinkText([&](wchar_t* b, int n) { return shellLink->GetArguments(b, n); });
    shortcut.workingFolder = LinkText([&](wchar_t* b, int n) { return shellLink->GetWorkingDirectory(b, n); });
    shortcut.description = LinkText([&](wchar_t* b, int n) { return shellLink->GetDescription(b, n); });
    int index = 0;
    shortcut.iconPath = LinkText([&](wchar_t* b, int n) { return shellLink->GetIconLocation(b, n, &index); });
    shortcut.iconIndex = index;
    // A getter that fails leaves its field "" and does not fail the read.
    return S_OK;
}

}  // namespace kelvash::win
