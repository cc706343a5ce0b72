#include "Win32Backend.h"

#include <algorithm>
#include <stdexcept>

#include <cderr.h>

#include "KestrovaneResourceIds.h"
#include "Win32Text.h"
#include "Win32ProgressWindow.h"
#include "Win32Window.h"

namespace Win32Ui {

namespace {

constexpr UINT RunTasksMessage = WM_APP + 1;
constexpr const wchar_t* TaskWindowClass = L"KestrovaneTasks";
// Room for any path the dialog can give.
constexpr std::size_t FileNameBufferSize = 32768;

// The filter as GetOpenFileNameW takes it: description and patterns, each ended by a NUL,
// and one more NUL at the end.
std::wstring DialogFilter(const std::vector<Toolkit::FileFilterEntry>& entries)
{
    std::string text;
    for (const Toolkit::FileFilterEntry& entry : entries) {
        text += entry.description;
        text += '\0';
        for (std::size_t i = 0; i < entry.hostPatterns.size(); ++i)
            text += (i == 0 ? "" : ";") + entry.hostPatterns[i];
        text += '\0';
    }
    text += '\0';
    return Wide(text);
}

// Why the open-file dialog could not give a file (CommDlgExtendedError), for the person who
// chose it: "the open-file dialog: <what is wrong>".
std::string DialogFailure(DWORD error)
{
    std::string what;
    switch (error) {
    case FNERR_BUFFERTOOSMALL:
        what = "the chosen file's path is too long";
        break;
    case FNERR_INVALIDFILENAME:
        what = "the file name is not valid";
        break;
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE:
        what = "not enough memory";
        break;
    default:
        what = "it failed with error " + std::to_string(error);
    }
    return "the open-file dialog: " + what;
}

// While a box or dialog is being shown (this thread is the program's only one): the window it
// is centred over, if any, and the icons its title bar and task button get.
HWND CentreOver = nullptr;
HICON BoxIconBig = nullptr;
HICON BoxIconSmall = nullptr;

bool IsDialogBox(HWND window)
{
    wchar_t className[16] = {};
    return GetClassNameW(window, className, sizeof className / sizeof className[0]) > 0
           && std::wstring_view(className) == L"#32770";
}

// A hook of this thread's window activations: the box or dialog, when first activated, shows the
// program's icon (else the system's stands there) and moves so that its centre is the owner's,
// as far as the screen's work area allows.
LRESULT CALLBACK LookAfterBox(int code, WPARAM wParam, LPARAM lParam)
{
    const auto box = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && IsDialogBox(box) && SendMessageW(box, WM_GETICON, ICON_BIG, 0) == 0) {
        SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BoxIconBig));
        SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(BoxIconSmall));
    }
    if (code == HCBT_ACTIVATE && CentreOver != nullptr) {
        if (GetWindow(box, GW_OWNER) == CentreOver) {
            RECT owner{};
            RECT shown{};
            RECT workArea{};
            GetWindowRect(CentreOver, &owner);
            GetWindowRect(box, &shown);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
            const int width = shown.right - shown.left;
            const int height = shown.bottom - shown.top;
            const int left = std::clamp((owner.left + owner.right - width) / 2, workArea.left,
                                        std::max(workArea.left, workArea.right - width));
            const int top = std::clamp((owner.top + owner.bottom - height) / 2, workArea.top,
                                       std::max(workArea.top, workArea.bottom - height));
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            CentreOver = nullptr;  // once: the user may move it afterwards
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// While it lives, the box or dialog shown bears the program's icon and is centred over its owner
// window, if it has one.
class BoxOverOwner {
public:
    BoxOverOwner(HWND owner, HICON big, HICON small)
        : m_hook(SetWindowsHookExW(WH_CBT, LookAfterBox, nullptr, GetCurrentThreadId()))
    {
        CentreOver = m_hook == nullptr ? nullptr : owner;
        BoxIconBig = big;
        BoxIconSmall = small;
    }
    ~BoxOverOwner()
    {
        CentreOver = nullptr;
        if (m_hook != nullptr)
            UnhookWindowsHookEx(m_hook);
    }
    BoxOverOwner(const BoxOverOwner&) = delete;
    BoxOverOwner& operator=(const BoxOverOwner&) = delete;

private:
    HHOOK m_hook;
};

}  // namespace

int IconResource(Toolkit::PictureId picture)
{
    switch (picture) {
    case Toolkit::PictureId::WindowIcon:
        return KESTROVANE_ICON_WINDOW;
    case Toolkit::PictureId::Tile:
        return KESTROVANE_ICON_TILE;
    }
    return KESTROVANE_ICON_WINDOW;
}

Win32Backend::Win32Backend()
    : m_instance(GetModuleHandleW(nullptr)), m_units(Win32Look::UnitsOfScreen()),
      m_defaultFont(Win32Look::CreateDefaultFont())
{
    WNDCLASSEXW taskClass{};
    taskClass.cbSize = sizeof taskClass;
    taskClass.lpfnWndProc = TaskWindowProcedure;
    taskClass.hInstance = m_instance;
    taskClass.lpszClassName = TaskWindowClass;
    RegisterClassExW(&taskClass);  // fails harmlessly when a backend made before registered it
    m_taskWindow = CreateWindowExW(0, TaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, m_instance, this);
    if (m_taskWindow == nullptr)
        throw std::runtime_error("The backend's task window could not be made");
    Win32Window::RegisterWindowClass(m_instance, ClassIcon(false), ClassIcon(true));
}

// Windows unloaded during the last event may still wait to be destroyed.
Win32Backend::~Win32Backend()
{
    m_events.RunPendingTasks();
    DestroyWindow(m_taskWindow);
    for (const auto& [key, icon] : m_icons)
        DestroyIcon(icon);
    for (const auto& [font, handle] : m_fonts)
        DeleteObject(handle);
    DeleteObject(m_defaultFont);
}

std::unique_ptr<Toolkit::Window> Win32Backend::CreateWindow(const Toolkit::WindowSettings& settings)
{
    return std::make_unique<Win32Window>(*this, settings);
}

MsgBoxAnswer Win32Backend::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    const HWND owner = ModalOwner();
    // Without a window of ours to be modal to, the box is modal to the thread.
    UINT flags = Win32Look::MessageBoxFlags(style);
    if (owner == nullptr)
        flags |= MB_TASKMODAL;
    const BoxOverOwner look(owner, ClassIcon(false), ClassIcon(true));
    return Win32Look::AnswerOf(
        MessageBoxW(owner, Wide(prompt).c_str(), Wide(title.empty() ? ApplicationTitle : title).c_str(), flags));
}

std::optional<std::string> Win32Backend::ChooseFileToOpen(const Toolkit::OpenFileRequest& request)
{
    const std::wstring filter = DialogFilter(request.filter);
    const std::wstring initialFolder = Wide(request.hostInitialFolder);
    const std::wstring lastChosen = Wide(m_lastChosenFile);
    std::vector<wchar_t> fileName(FileNameBufferSize, L'\0');
    std::copy_n(lastChosen.begin(), std::min(lastChosen.size(), FileNameBufferSize - 1), fileName.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = ModalOwner();
    dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    const BoxOverOwner look(dialog.hwndOwner, ClassIcon(false), ClassIcon(true));
    if (!GetOpenFileNameW(&dialog)) {
        const DWORD error = CommDlgExtendedError();
        if (error == 0)
            return std::nullopt;  // the user cancelled
        throw std::runtime_error(DialogFailure(error));
    }
    m_lastChosenFile = Utf8(fileName.data());
    return m_lastChosenFile;
}

void Win32Backend::End()
{
    m_events.MarkEnded();
    for (Win32Window* window : m_windows)
        window->HideAtEnd();
    PostQuitMessage(0);
}

std::unique_ptr<Toolkit::ProgressWindow> Win32Backend::CreateProgressWindow()
{
    return std::make_unique<Win32ProgressWindow>(*this);
}

void Win32Backend::WakeForTasks()
{
    // Posted to a window, not to the thread: a modal box's loop dispatches it too.
    PostMessageW(m_taskWindow, RunTasksMessage, 0, 0);
}

int Win32Backend::Run()
{
    MSG message{};
    while (!m_events.Ended()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        Handle(message);
    }
    return 0;
}

void Win32Backend::ProcessQueuedMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            break;
        Handle(message);
    }
}

void Win32Backend::Handle(MSG& message)
{
    // Tab, Shift+Tab and the access keys, as the system's dialog manager gives them.
    const HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    const bool ours = (root != nullptr && root == m_progressWindow) ||
                      std::any_of(m_windows.begin(), m_windows.end(),
                                  [root](const Win32Window* window) { return window->Handle() == root; });
    if (root != nullptr && ours && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// No exception may cross the system's frames between the window procedure and the loop: the
// event rules catch it.
bool Win32Backend::Dispatch(const std::function<void()>& handler)
{
    return m_events.Dispatch(Toolkit::EventPolicy::EventKind::Input, handler);
}

bool Win32Backend::DispatchPaint(const std::function<void()>& handler)
{
    return m_events.Dispatch(Toolkit::EventPolicy::EventKind::Paint, handler);
}

void Win32Backend::ShowFailure(const std::string& what)
{
    const HWND owner = ModalOwner();
    const BoxOverOwner look(owner, ClassIcon(false), ClassIcon(true));
    MessageBoxW(owner, Wide(what).c_str(), Wide(ApplicationTitle).c_str(), MB_ICONERROR | (owner != nullptr ? 0 : MB_TASKMODAL));
}

void Win32Backend::DeliverWaitingEvents()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));  // the main loop's, not the work's
            break;
        }
        Handle(message);
    }
}

LRESULT CALLBACK Win32Backend::TaskWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    } else if (message == RunTasksMessage) {
        if (auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            backend->m_events.RunPendingTasks();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND Win32Backend::ModalOwner() const
{
    const HWND active = GetActiveWindow();
    std::vector<Toolkit::OwnerCandidate> candidates;
    for (const Win32Window* window : m_windows)
        candidates.push_back({IsWindowVisible(window->Handle()) != FALSE, window->Handle() == active});
    const std::size_t owner = Toolkit::ChooseModalOwner(candidates);
    return owner == Toolkit::NoOwner ? nullptr : m_windows[owner]->Handle();
}

HICON Win32Backend::Picture(Toolkit::PictureId picture)
{
    return LoadedIcon(picture, m_units.PixelsX(Toolkit::PictureSide));
}

HICON Win32Backend::WindowIcon(Toolkit::PictureId picture, bool small)
{
    return LoadedIcon(picture, GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON));
}

HICON Win32Backend::ClassIcon(bool small) const
{
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    return static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(IconResource(Toolkit::PictureId::WindowIcon)),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

HICON Win32Backend::LoadedIcon(Toolkit::PictureId picture, int size)
{
    const auto key = std::make_pair(picture, size);
    auto found = m_icons.find(key);
    if (found == m_icons.end()) {
        const auto icon = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(IconResource(picture)), IMAGE_ICON,
                                                        size, size, LR_DEFAULTCOLOR));
        if (icon == nullptr)
            return nullptr;
        found = m_icons.emplace(key, icon).first;
    }
    return found->second;
}

HFONT Win32Backend::Font(const Toolkit::Font& font)
{
    for (const auto& [made, handle] : m_fonts) {
        if (made.name == font.name && made.points == font.points && made.bold == font.bold)
            return handle;
    }
    const HFONT handle = Win32Look::CreateNamedFont(font, m_units);
    if (handle == nullptr)
        return m_defaultFont;
    m_fonts.emplace_back(font, handle);
    return handle;
}

void Win32Backend::Register(Win32Window& window)
{
    m_windows.push_back(&window);
}

void Win32Backend::Unregister(const Win32Window& window)
{
    std::erase(m_windows, &window);
}

}  // namespace Win32Ui
