/*
 * Builds the browser's File, View and History menus for whichever explorer window is in front.
 * Whether a row is enabled is settled while the list is built, but the window and tab it acts on
 * are looked up again when it is chosen. Rows are made through two wrappers, one needing a model
 * and one needing a current tab as well, and both do nothing when their target is missing.
 */
#include "Apps/Explorer/Menus/ExplorerMenus.h"

#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/WindowTable.h"

#include <QPointer>

namespace ExplorerMenus {

// With no front window the main model is used, which may itself be null. With one, the window
// table decides which model it shows, and a null result means there is nothing to act on.
ExplorerModel *focusedExplorer(const WindowTable &windows, ExplorerModel *main)
{
    const std::optional<WindowKey> front = windows.frontWindow();
    return front ? BrowserWindows::shownModel(windows, *front, main) : main;
}

BrowserTab *currentTab(const ExplorerModel *model)
{
    return model ? model->currentTab() : nullptr;
}

namespace {

// Where a row's action finds its window when it runs.
struct Target
{
    // Both pointers are guarded, because a menu row can be chosen after the window table or the
    // main model has been destroyed.
    QPointer<WindowTable> windows;
    QPointer<ExplorerModel> main;

    // Resolved on each call rather than stored, so a row acts on the window in front at that
    // moment, even if another was in front when the menu was built.
    ExplorerModel *model() const { return windows ? focusedExplorer(*windows, main) : nullptr; }
};

MenuItem onModel(const QString &title, const Target &target, bool enabled,
                 std::function<void(ExplorerModel &)> action, std::optional<QString> shortcut = std::nullopt)
{
    MenuItem::ButtonOptions options;
    options.shortcut = std::move(shortcut);
    options.enabled = enabled;
    // The target is captured by value, so the row does not depend on the builder's locals. The
    // model is checked again here since the enabled state may be out of date.
    return MenuItem::button(title, [target, action = std::move(action)] {
        if (ExplorerModel *model = target.model())
            action(*model);
    }, options);
}

// A window without tabs has nothing for a tab command to act on; nothing is made for it.
MenuItem onTab(const QString &title, const Target &target, bool enabled,
               std::function<void(ExplorerModel &, BrowserTab &)> action,
               std::optional<QString> shortcut = std::nullopt)
{
    // Nests the tab check inside the model check, so the action gets references that are known to
    // exist.
    return onModel(title, target, enabled, [action = std::move(action)](ExplorerModel &model) {
        if (BrowserTab *tab = currentTab(&model))
            action(model, *tab);
    }, std::move(shortcut));
}

// Looks for a model only, not a tab. In a window without tabs the tab rows therefore stay enabled
// and choosing them has no effect.
bool hasModel(const WindowTable &windows, ExplorerModel *main)
{
    return focusedExplorer(windows, main) != nullptr;
}

} // namespace

QList<MenuItem> file(WindowTable &windows, ExplorerModel *main)
{
    const Target target{&windows, main};
    const bool enabled = hasModel(windows, main);
    // Makes one action for each kind of window. It needs the window table but no explorer model,
    // so both new-window rows work even when the others are disabled.
    const auto newWindow = [target](bool isPrivate) {
        return [target, isPrivate] {
            if (target.windows)
                target.windows->apps().openWindow(AppID::explorer, {.isPrivate = isPrivate});
        };
    };
    MenuItem::ButtonOptions privateShortcut;
    privateShortcut.shortcut = QStringLiteral("⇧⌘N");
    return {
        onModel(QStringLiteral("New Tab"), target, enabled, [](ExplorerModel &model) { model.newTab(); },
                QStringLiteral("⌘T")),
        MenuItem::button(QStringLiteral("New Window"), newWindow(false)),
        MenuItem::button(QStringLiteral("New Private Window"), newWindow(true), privateShortcut),
        MenuItem::separator(),
        onModel(QStringLiteral("Reopen Closed Tab"), target, enabled,
                [](ExplorerModel &model) { model.reopenClosed(); }, QStringLiteral("⇧⌘T")),
        onTab(QStringLiteral("Close Tab"), target, enabled,
              [](ExplorerModel &model, BrowserTab &tab) { model.close(&tab); }, QStringLiteral("⌘W")),
        onTab(QStringLiteral("Close Other Tabs"), target, enabled,
              [](ExplorerModel &model, BrowserTab &tab) { model.closeOthers(&tab); }),
        onTab(QStringLiteral("Duplicate Tab"), target, enabled,
              [](ExplorerModel &model, BrowserTab &tab) { model.duplicate(&tab); }),
    };
}

QList<MenuItem> view(WindowTable &windows, ExplorerModel *main)
{
    const Target target{&windows, main};
    const bool enabled = hasModel(windows, main);
    // The step is added to the tab's zoom as it is when the row is chosen: from 1.0, zooming in
    // asks for 1.1 and zooming out for 0.9.
    const auto zoomBy = [](double step) {
        return [step](ExplorerModel &, BrowserTab &tab) { tab.setZoom(tab.zoom() + step); };
    };
    return {
        onTab(QStringLiteral("Reload Page"), target, enabled, [](ExplorerModel &, BrowserTab &tab) { tab.reload(); }),
        onTab(QStringLiteral("Stop"), target, enabled, [](ExplorerModel &, BrowserTab &tab) { tab.stop(); }),
        MenuItem::separator(),
        onTab(QStringLiteral("Actual Size"), target, enabled, [](ExplorerModel &, BrowserTab &tab) { tab.setZoom(1.0); }),
        onTab(QStringLiteral("Zoom In"), target, enabled, zoomBy(0.1)),
        onTab(QStringLiteral("Zoom Out"), target, enabled, zoomBy(-0.1)),
        MenuItem::separator(),
        onModel(QStringLiteral("Find…"), target, enabled, [](ExplorerModel &model) { model.find()->setVisible(true); },
                QStringLiteral("⌘F")),
        onTab(QStringLiteral("Find Next"), target, enabled,
              [](ExplorerModel &model, BrowserTab &) { model.find()->search(false); }, QStringLiteral("⌘G")),
        onTab(QStringLiteral("Find Previous"), target, enabled,
              [](ExplorerModel &model, BrowserTab &) { model.find()->search(true); }, QStringLiteral("⇧⌘G")),
        MenuItem::separator(),
        onModel(QStringLiteral("Show Next Tab"), target, enabled, [](ExplorerModel &model) { model.selectNext(1); }),
        onModel(QStringLiteral("Show Previous Tab"), target, enabled, [](ExplorerModel &model) { model.selectNext(-1); }),
    };
}

// Going home uses only the model, yet it is made as a tab row, so it does nothing in a window
// without tabs.
QList<MenuItem> history(WindowTable &windows, ExplorerModel *main)
{
    const Target target{&windows, main};
    const bool enabled = hasModel(windows, main);
    return {
        onTab(QStringLiteral("Back"), target, enabled, [](ExplorerModel &, BrowserTab &tab) { tab.back(); },
              QStringLiteral("⌘[")),
        onTab(QStringLiteral("Forward"), target, enabled, [](ExplorerModel &, BrowserTab &tab) { tab.forward(); },
              QStringLiteral("⌘]")),
        onTab(QStringLiteral("explorer.home"), target, enabled, [](ExplorerModel &model, BrowserTab &) { model.goHome(); }),
    };
}

QList<AppMenuTitle> titles(WindowTable &windows, ExplorerModel *main)
{
    // Each list is built when its function is called, which keeps the enabled states current. The
    // functions hold the window table by reference and the main model as a plain pointer, so both
    // must outlive the returned titles. Edit comes with an empty function, so a caller must test
    // it before calling.
    return {{QStringLiteral("File"), [&windows, main] { return file(windows, main); }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("View"), [&windows, main] { return view(windows, main); }},
            {QStringLiteral("History"), [&windows, main] { return history(windows, main); }}};
}

} // namespace ExplorerMenus
