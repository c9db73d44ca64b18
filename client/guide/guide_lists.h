// The personal guide store as the client's windows use it: list boxes filled from and saved to the
// user's profile file, the guide document written from the listings hit list, Open My Guide, adding
// a pick from the viewer and the start-up removal of past picks, with the store's messages.
#pragma once

#include <QListWidget>
#include <QString>
#include <QWidget>
#include <array>
#include <ctime>
#include <functional>
#include <string>

#include "guide/guide_store.h"

namespace zlvo::guide {

// The files of the signed-on user in the working directory; the identifier is "UserID" read with
// at most `idLength` characters. Every file, the guide document too, uses the same 15-character
// stem, so that Open My Guide finds what the update wrote.
GuidePaths CurrentGuidePaths(std::size_t idLength = 15);

// Fills `list` with the items of guide list 0..5 (list 5: the channel table of "MyListingArea").
// With `withSelection` it selects the stored items (item k - 1 of the list box for each stored
// number k) and returns how many it selected; otherwise 0.
int FillGuideList(QListWidget* list, int number, bool withSelection);
// Lists 2..4: the section becomes the list box's items in its order and the selection line is
// cleared; other lists: only the selection line is cleared. Shows a message when it cannot write.
bool SaveGuideList(QWidget* owner, const QListWidget* list, int number);
// The selection line of `number` from the list box's current selection.
bool SaveGuideSelection(QWidget* owner, const QListWidget* list, int number);
// The six form fields of the show search from the stored show names and their selection.
std::array<std::string, 6> BuildShowSearch();

// The listings hit list's last page while the personal guide search page is open: the lines of its
// hidden list 2270 become the guide document; the status line says "Personal Zelvo updated".
void StoreGuideFromHitList(QWidget* hitList);

// Open My Guide (frame command 1042): builds "final.tmp" and opens it in a record viewer. False
// when there is nothing to open (no guide, or a damaged one, which has been reported and deleted).
bool OpenMyGuide(QWidget* owner);

// The viewer's Add To My Guide with a record text. Shows the store's messages; returns false for a
// record that is not a listing, for which the viewer shows kNotAListingMessage itself.
bool AddPickFromRecord(QWidget* owner, const std::string& record);
extern const char* const kNotAListingMessage;

// Open My Guide with no guide yet says this (the sign-on panel stays).
extern const char* const kNoGuideMessage;

// Export My Guide (File menu): merges the guide, asks where to save it and writes it as an
// iCalendar file (".ics") or, for a name ending in ".xml", as XMLTV. False when nothing was written.
bool ExportMyGuide(QWidget* owner);
// Tests answer the save-file dialog: the hook returns the chosen path, empty for Cancel.
void SetExportPathHookForTesting(std::function<QString(const QString& suggested)> hook);

// The clock the guide reads today from (the show search's day, the guide document's date and
// the start-up purge); tests fix it. Null goes back to the system clock.
void SetGuideClockForTesting(std::function<std::time_t()> clock);
std::time_t GuideNow();

// Removes past picks from every picks file of the working directory and reports damaged ones.
void PurgePicksAtStartup();

// 8-bit texts of the guide files and the list boxes.
QString FromGuideText(const std::string& text);
std::string ToGuideText(const QString& text);

} // namespace zlvo::guide
