// The steps the routes are made of (controls of panes, the page title, closing a pane, the blank and
// TV pages); shared by window_routing.cpp and the route table, not by other areas.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/command.h"

namespace zlvo::routing::steps {

QString Text(const CmdArg& arg);
// A control of a pane; null when the pane or the control is missing.
QWidget* Control(QWidget* pane, int id);
void SetField(QWidget* pane, int id, const QString& text);
void ShowControl(QWidget* pane, int id, bool show); // id 0: the pane itself
void Focus(QWidget* pane, int id);                  // id 0: the pane itself
int AddLine(QWidget* pane, int id, const QString& text); // index of the new line, -1 when none
void SelectFirst(QWidget* pane, int id);
void EmptyList(QWidget* pane, int id);
void SetRedraw(QWidget* pane, int id, bool on);
void Forward(QWidget* target, int id, const CmdArg& arg);
void SetPageTitle(const QString& text);
// Title of the page and field Title of a pane (nothing when the pane is not open).
void TitleAndField(QWidget* pane, const QString& text);
// Closes a pane's window: the pane gets PaneClose and then goes, and its slot empties.
void ClosePane(QPointer<QWidget>& slot);
// The slot a pane kind fills; null for kinds without one.
QPointer<QWidget>* SlotOfPane(int kind);
// Creates pane `kind` on the current page into its slot.
QWidget* OpenPane(int kind);
// A page document (see CreatePage), shown when `show` is set.
QWidget* MakePage(int kind, const CmdArg& creation, bool show);
// The blank page of the current department with the given side-panel width.
QWidget* BlankPage(int sidePanelWidth);
// The TV page: made (with `firstCommand` sent to it before it is shown) only when no page exists.
QWidget* TvPage(const CmdArg& arg, int firstCommand);
// Whether a search pane (of any kind, the grid included) is open.
bool AnySearchOpen();
// The personal guide's store of the hit list's chosen listings (SetGuideStore); may be empty.
const std::function<void(QWidget* hitList)>& GuideStore();
void Debug(const std::string& line);

} // namespace zlvo::routing::steps
