// Forms: a window holding controls, either an MDI child of an MdiForm or a
// top-level window (chosen at construction; the same form class can be
// both).
//
//  - Left/Top/Width/Height of the window are twips, whatever its ScaleMode;
//    ScaleWidth/ScaleHeight (the inner size) and the controls use ScaleMode.
//  - Load runs once before the first Show (or on tk::Load). Closing the
//    window (its close box) or tk::Unload runs QueryUnload(cancel, mode)
//    and Unload(cancel); a non-zero cancel keeps the form. An unloaded form
//    is hidden and keeps its controls, which take no user's input (nor an
//    assistive tool's) until a later Show runs Load again.
//    AutoForm<T> gives the design's discard-and-recreate behaviour.
//  - Resize runs when the inner size changes. Click, DblClick and the mouse
//    events come from the form's own surface (not from its controls).
#pragma once

#include "toolkit/base.h"

#include <QPointer>

#include <memory>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QToolBar;

namespace tk {

class MdiForm;
namespace detail {
class SurfaceWidget;
}

// Unload modes.
inline constexpr int vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                     vbFormMDIForm = 4;
// Window states.
inline constexpr int vbNormal = 0, vbMinimized = 1, vbMaximized = 2;

class Form : public Container, public EventSource {
public:
    // mdiParent null: a top-level window.
    explicit Form(MdiForm* mdiParent = nullptr, tk::ScaleMode mode = tk::ScaleMode::Twips);
    ~Form() override;

    QWidget* surface() const override;
    // Its controls take no user's input from its unload until it is loaded
    // again.
    bool takesInput() const override { return !unloaded_; }
    // The window that moves: the top-level window or the MDI child frame.
    QWidget* window() const;
    bool IsMdiChild() const { return mdiParent_ != nullptr; }
    MdiForm* mdiParent() const { return mdiParent_; }

    std::string Caption() const { return caption_; }
    void setCaption(const std::string& c);

    // Twips: the outer window (screen position for top-level windows,
    // position in the MDI area for MDI children).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    // The inner size in ScaleMode units.
    double ScaleWidth() const;
    double ScaleHeight() const;

    bool Visible() const;
    void setVisible(bool v);
    void Show();
    void Hide();
    bool Loaded() const { return loaded_; }
    // Unloaded, and not loaded again since (a form not loaded yet is not).
    bool WasUnloaded() const { return unloaded_; }

    std::string Tag;
    uint32_t BackColor() const { return back_; }
    void setBackColor(uint32_t c);
    int WindowState() const;
    void setWindowState(int s);
    // On top of all other windows (set by PlaceWindow).
    bool IsTopmost() const;

    virtual QMenuBar* menuBar();

    std::function<void()> Load;
    std::function<void()> Resize;
    std::function<void(int& cancel)> Unload;
    std::function<void(int& cancel, int unloadMode)> QueryUnload;

    // Internal: runs the unload handlers; true when the form unloaded.
    virtual bool runUnload(int mode);
    void runLoad();
    void setAfterUnload(std::function<void()> f) { afterUnload_ = std::move(f); }

protected:
    friend class MdiForm;
    struct MdiFrameTag {};
    Form(MdiFrameTag, tk::ScaleMode mode);
    const Container& coordSpace() const override { return *this; }
    void layoutFrame();
    bool frameEvent(QObject* o, QEvent* e);
    void finishSetup();

    MdiForm* mdiParent_ = nullptr;
    QPointer<QWidget> frame_;          // top-level window, or the MDI child's contents
    QPointer<QMdiSubWindow> sub_;      // MDI child frame
    QPointer<QMenuBar> menuBar_;       // own menu bar (not MDI frames)
    detail::SurfaceWidget* client_ = nullptr;
    std::string caption_;
    uint32_t back_ = vbButtonFace;
    bool loaded_ = false;
    bool unloaded_ = false;  // unloaded and not loaded since
    // Outer size asked for while the window frame was not known yet (pixels,
    // -1 none); applied once the window is shown.
    int pendingW_ = -1, pendingH_ = -1;
    std::function<void()> afterUnload_;
    QPointer<QObject> filter_;
};

// The main window: a frame whose child windows are MDI children. Its own
// surface is a strip across the top (the toolbar area), StripHeight high,
// that can hold controls.
class MdiForm : public Form {
public:
    explicit MdiForm(tk::ScaleMode mode = tk::ScaleMode::Twips);
    ~MdiForm() override;

    QMainWindow* mainWindow() const;
    QMdiArea* mdiArea() const;
    QMenuBar* menuBar() override;

    int StripHeight() const;  // twips
    void setStripHeight(int twips);
    // Moves the strip onto `bar`, one of this window's tool bars: it then
    // shows and hides with the bar, and the child windows take the whole
    // client area.
    void hostStripIn(QToolBar* bar);

    // The inner size of the area the child windows live in, twips, scroll
    // bars included (the room that windows arranged to fit it have).
    int AreaWidth() const;
    int AreaHeight() const;

    // The MDI child that is active, or null.
    Form* ActiveForm() const;
    // vbCascade 0, vbTileHorizontal 1, vbTileVertical 2, vbArrangeIcons 3.
    void Arrange(int arrangement);

    const std::vector<Form*>& children() const { return children_; }
    void addChild(Form* f) { children_.push_back(f); }
    void removeChild(Form* f);

    bool runUnload(int mode) override;

private:
    void layoutCentral();
    QPointer<QMdiArea> area_;
    QPointer<QWidget> central_;
    int stripPx_ = 0;
    bool stripHosted_ = false;
    std::vector<Form*> children_;
};

inline constexpr int vbCascade = 0, vbTileHorizontal = 1, vbTileVertical = 2, vbArrangeIcons = 3;

// Loads a form (runs its Load once).
void Load(Form& form);
// Unloads a form as the code statement does (QueryUnload mode vbFormCode);
// false when a handler cancelled.
bool Unload(Form& form);

// Places a window at a screen position in pixels (MDI children: in the MDI
// area) without changing its size, and sets its place in the z-order:
// insertAfter -1 topmost (above all other windows), -2 not topmost, 0 top of
// the normal windows (any other value is taken as 0).
inline constexpr int HWND_TOP = 0, HWND_TOPMOST = -1, HWND_NOTOPMOST = -2;
void PlaceWindow(Form& form, int insertAfter, int xPixels, int yPixels);

// Runs `f` from the event loop (after the current handler returns).
void ScheduleDelete(std::function<void()> f);

// Holds a form that is created on first use and discarded when it unloads,
// so that the next use creates and fills it afresh (the dialogs' habit):
//   tk::AutoForm<trig> Trig;  Trig->Show();
template <class T>
class AutoForm {
public:
    AutoForm() = default;
    ~AutoForm() = default;
    AutoForm(const AutoForm&) = delete;
    AutoForm& operator=(const AutoForm&) = delete;

    T& get() {
        if (form_ && discard_) {
            // Possibly still on the stack of its own handler: delete later.
            DeleteLater(std::move(form_));
        }
        if (!form_) {
            form_ = std::make_unique<T>();
            discard_ = false;
            form_->setAfterUnload([this] { discard_ = true; });
        }
        return *form_;
    }
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    // The form exists and has not been unloaded.
    bool exists() const { return form_ && !discard_; }
    T* peek() const { return exists() ? form_.get() : nullptr; }
    // The instance, also an unloaded one not yet deleted; nullptr when none.
    T* instance() const { return form_.get(); }
    // Deletes the instance at once, its unload handlers not run (tests: no
    // window outlives its test); the next get() builds a new one.
    void destroy() {
        form_.reset();
        discard_ = false;
    }

private:
    static void DeleteLater(std::unique_ptr<T> f) {
        T* raw = f.release();
        raw->window()->hide();
        ScheduleDelete([raw] { delete raw; });
    }
    std::unique_ptr<T> form_;
    bool discard_ = false;
};

}  // namespace tk
