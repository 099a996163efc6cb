/*
 * Edits one schedule. The caller fills the public fields or calls LoadSchedule, OnInit copies the
 * fields into the controls, and OnOK reads the controls back into the fields. ScheduleFromDialog
 * then writes those fields into a record. A tab control chooses the recurrence, and ShowPage shows
 * only that page's controls. The combo lists the six action names plus an optional extra entry. A
 * preselected entry disables the combo, and a tooltip shows the full text of the selected entry.
 * OnOK changes no field until the interval on the chosen page parses.
 */
#include "SchedProp.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cctype>
#include <charconv>

#include "ScheduleSystem.h"
#include "core/FileStream.h"
#include "tasks/SystemActions.h"
#include "tasks/SystemCalls.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr int ClientWidth = 379;
constexpr int ClientHeight = 426;
// The number of entries in ActionNames; the extra entry, when present, sits at this index.
constexpr int ActionCount = 6;

// The controls of each page, by recurrence.
const std::vector<int> PageControls[5] = {
    {IDC_SCHEDPROP_DATELABEL, IDC_SCHEDPROP_DATE},
    {IDC_SCHEDPROP_EVERYHOUR, IDC_SCHEDPROP_HOUR, IDC_SCHEDPROP_HOURUPDOWN, IDC_SCHEDPROP_HOURS},
    {IDC_SCHEDPROP_EVERYDAY, IDC_SCHEDPROP_DAY, IDC_SCHEDPROP_DAYUPDOWN, IDC_SCHEDPROP_DAYS},
    {IDC_SCHEDPROP_WEEKDAYS},
    {IDC_SCHEDPROP_MONTHLABEL, IDC_SCHEDPROP_MONTH, IDC_SCHEDPROP_MONTHUPDOWN, IDC_SCHEDPROP_OFMONTH},
};

// These are the static labels that lie on the tab pages; HandleMessage makes them transparent.
bool IsPageLabel(int id) {
  for (int label :
       {IDC_SCHEDPROP_DATELABEL, IDC_SCHEDPROP_EVERYHOUR, IDC_SCHEDPROP_HOURS, IDC_SCHEDPROP_EVERYDAY,
        IDC_SCHEDPROP_DAYS, IDC_SCHEDPROP_MONTHLABEL, IDC_SCHEDPROP_OFMONTH})
    if (id == label) return true;
  return false;
}

const char* const PageNames[5] = {"&Once", "&Hourly", "&Daily", "&Weekly", "&Monthly"};
const char* const DayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // A length of -1 tells CompareStringA that both strings are zero-terminated.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// The whole text as a 32-bit integer, with an optional sign.
bool ParseInteger(std::string text, int& value) {
  // from_chars accepts a leading '-' but not a '+', so the '+' is removed first. Examples: "+12"
  // gives 12, "12a" fails because parsing stops early, and an out-of-range value fails through its
  // error code.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// A stored date-time the pickers can show: today for what a damaged record
// holds, or what the pickers cannot show.
TMinute Showable(TDateTime value) {
  const std::optional<TMinute> minute = MinuteOf(value);
  if (!minute || DateOfDay(*minute).Year < 1753) return DayStart(CurrentMinute());
  return *minute;
}

TMinute TimeOfDayOf(TDateTime value) {
  const TMinute moment = Showable(value);
  // Minutes since the start of that day. For example, 14:30 gives 870.
  return moment - DayStart(moment);
}

}  // namespace

std::string ParametersCaption(int entry) {
  // The extra entry's index equals saOpenItem, so an item schedule also gets the startup
  // parameters caption. Entries 1 to 5 get none, which hides the parameters.
  if (entry == saMessage) return "Me&ssage:";
  if (entry == saOpenItem) return "Startup &parameters (optional):";
  return {};
}

TSchedPropForm::TSchedPropForm() : TDialog(IDD_SCHEDPROP) {
  const TMinute now = CurrentMinute();
  // A new schedule starts at the current minute of today.
  TimeOfDay = DateTimeOf(now - DayStart(now));
  RunDate = DateTimeOf(DayStart(now));
}

std::vector<std::string> TSchedPropForm::Entries() const {
  std::vector<std::string> entries(ActionNames, ActionNames + ActionCount);
  // The extra entry is also added when Preselected points at it with an empty name, so that index
  // always exists.
  if (!ExtraEntry.empty() || Preselected >= ActionCount) entries.push_back(ExtraEntry);
  return entries;
}

void TSchedPropForm::LoadSchedule(const TSchedule& schedule) {
  const std::string name = FieldText(schedule.Name);
  Preselected = -1;
  for (int i = 0; i < ActionCount && Preselected < 0; ++i)
    if (SameTextIgnoringCase(name, ActionNames[i])) Preselected = i;
  if (Preselected < 0) {
    ExtraEntry = name;
    Preselected = ActionCount;
  }
  // For applet and task items the parameters are shown but cannot be edited.
  ParametersLocked = schedule.ItemType == ItemTypeApplet || schedule.ItemType == ItemTypeTask;
  Parameters = FieldText(schedule.Parameters);
  TimeOfDay = schedule.TimeOfDay;
  RunDate = schedule.RunDate;
  Enabled = schedule.Enabled != 0;
  // An unknown recurrence leaves the current one in place, which is the Once page for a fresh
  // form. The interval then goes only to the field of that recurrence, and the others keep their
  // value of 1.
  if (schedule.Recurrence <= srMonthly) Recurrence = schedule.Recurrence;
  if (Recurrence == srHourly) HourInterval = schedule.Interval;
  if (Recurrence == srDaily) DayInterval = schedule.Interval;
  if (Recurrence == srMonthly) MonthDay = schedule.Interval;
  if (Recurrence == srWeekly)
    for (int day = 0; day < 7; ++day) Days[day] = schedule.Days[day] ? 1 : 0;
}

void TSchedPropForm::ScheduleFromDialog(TSchedule& schedule) const {
  SetFieldText(schedule.Name, Name);
  // An index outside 0 to 6 leaves the record's action as it was.
  if (Action >= 0 && Action <= saOpenItem) schedule.Action = static_cast<uint8_t>(Action);
  SetFieldText(schedule.Parameters, Parameters);
  // Cleared so that the edited schedule can fire again.
  schedule.Fired = 0;
  const TMinute timeOfDay = TimeOfDayOf(TimeOfDay);
  schedule.TimeOfDay = DateTimeOf(timeOfDay);
  schedule.RunDate = DateTimeOf(DayStart(Showable(RunDate)));
  // The anchor is today at the chosen time, whatever the run date. For example, with the time set
  // to 08:15, the anchor is today at 08:15.
  schedule.Anchor = DateTimeOf(DayStart(CurrentMinute()) + timeOfDay);
  schedule.Enabled = Enabled ? 1 : 0;
  schedule.Recurrence = Recurrence;
  // Once leaves both Interval and Days untouched, and Weekly leaves Interval untouched.
  switch (Recurrence) {
    case srHourly: schedule.Interval = HourInterval; break;
    case srDaily: schedule.Interval = DayInterval; break;
    case srWeekly:
      for (int day = 0; day < 7; ++day) schedule.Days[day] = Days[day];
      break;
    case srMonthly: schedule.Interval = MonthDay; break;
    default: break;
  }
}

bool TSchedPropForm::OnInit() {
  CentreWithClientSize(Handle(), ClientWidth, ClientHeight);

  win::TWindowView combo = Item(IDC_SCHEDPROP_TASK);
  for (const std::string& entry : Entries())
    combo.Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));

  // The ":" stays when the locale lookup fails. The result is, for example, "HH:mm", or "HH.mm"
  // where the locale uses a dot.
  char separator[8] = ":";
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
  const std::string format = std::string("HH") + separator + "mm";
  Item(IDC_SCHEDPROP_TIME).Send(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format.c_str()));
  SYSTEMTIME time{}, date{};
  // The time picker gets today's date plus the stored time, since only its hour and minute are
  // read back.
  if (ToSystemTime(DayStart(CurrentMinute()) + TimeOfDayOf(TimeOfDay), time))
    Item(IDC_SCHEDPROP_TIME).Send(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  if (ToSystemTime(DayStart(Showable(RunDate)), date))
    Item(IDC_SCHEDPROP_DATE).Send(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));

  const struct {
    int UpDown, Edit, Limit, Value;
  } intervals[] = {{IDC_SCHEDPROP_HOURUPDOWN, IDC_SCHEDPROP_HOUR, 24, HourInterval},
                   {IDC_SCHEDPROP_DAYUPDOWN, IDC_SCHEDPROP_DAY, 365, DayInterval},
                   {IDC_SCHEDPROP_MONTHUPDOWN, IDC_SCHEDPROP_MONTH, 31, MonthDay}};
  for (const auto& interval : intervals) {
    // The arrows step from 1 up to the limit of each interval.
    Item(interval.UpDown).Send(UDM_SETRANGE32, 1, interval.Limit);
    SetItemInt(interval.Edit, interval.Value);  // as stored, even beyond the arrows' limits
  }

  win::TWindowView days = Item(IDC_SCHEDPROP_WEEKDAYS);
  days.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
            LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  // The single column spans the list, so each day's name and check box fill a row.
  column.cx = static_cast<int>(days.ClientRect().right) - 4;
  days.Send(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  for (int day = 0; day < 7; ++day) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = day;
    item.pszText = const_cast<char*>(DayNames[day]);
    days.Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // A check state can only be set on an item that already exists, so it is set after the insert.
    ListView_SetCheckState(days.Handle(), day, Days[day] != 0);
  }

  win::TWindowView pages = Item(IDC_SCHEDPROP_PAGES);
  for (int page = 0; page < 5; ++page) {
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<char*>(PageNames[page]);
    pages.Send(TCM_INSERTITEMA, page, reinterpret_cast<LPARAM>(&tab));
  }
  pages.Send(TCM_SETCURSEL, Recurrence);
  ShowPage(Recurrence);

  SetChecked(IDC_SCHEDPROP_ENABLED, Enabled);
  // The limit of 260 characters leaves room for the terminator in the 261-byte record field.
  Item(IDC_SCHEDPROP_PARAMETERS).Send(EM_LIMITTEXT, ScheduleTextSize - 1);
  SetItemText(IDC_SCHEDPROP_PARAMETERS, Parameters);
  if (ParametersLocked) Item(IDC_SCHEDPROP_PARAMETERS).Enable(false);

  // An out-of-range Preselected falls back to the first entry.
  const int entry = Preselected < 0 || Preselected > ActionCount ? 0 : Preselected;
  combo.Send(CB_SETCURSEL, static_cast<WPARAM>(entry));
  ShowParameters(entry);
  if (Preselected >= 0) {
    combo.Enable(false);
    // This index is within Entries(), because an entry of ActionCount implies that the extra entry
    // was added.
    const std::string text = Entries()[static_cast<size_t>(entry)];
    if (FileExists(text)) {
      // The call writes back the file the icon came from (another one when
      // the file has none): it needs a buffer of a whole path.
      char iconPath[MAX_PATH] = {};
      lstrcpynA(iconPath, text.c_str(), MAX_PATH);
      WORD index = 0;
      icon_.Reset(ExtractAssociatedIconA(GetModuleHandleA(nullptr), iconPath, &index));
    }
    // When no icon was extracted, the icon handle is null.
    Item(IDC_SCHEDPROP_IMAGE).Send(STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()));
  }

  // Owned by the dialog, so it goes with it.
  hint_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                          0, 0, 0, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  // The combo box while it is enabled; the group's area for the rest, since
  // a disabled control's mouse messages reach the dialog instead.
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  // With TTF_IDISHWND, uId is the combo's window handle, and the tooltip tracks that window
  // directly.
  tool.uId = reinterpret_cast<UINT_PTR>(combo.Handle());
  // The text is asked for on each display through TTN_GETDISPINFOA, and this callback setting also
  // carries over to the second tool.
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(hint_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  tool.uFlags = TTF_SUBCLASS;
  // This tool is a rectangle on the dialog itself, identified by the group's ID.
  tool.uId = IDC_SCHEDPROP_NAMEGROUP;
  tool.rect = Item(IDC_SCHEDPROP_NAMEGROUP).Bounds();
  SendMessageA(hint_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  return true;
}

void TSchedPropForm::ShowPage(int page) {
  // A page outside 0 to 4 hides every page's controls.
  for (int kind = 0; kind < 5; ++kind)
    for (int id : PageControls[kind]) Item(id).Show(kind == page ? SW_SHOW : SW_HIDE);
}

void TSchedPropForm::ShowParameters(int entry) {
  const std::string caption = ParametersCaption(entry);
  for (int id : {IDC_SCHEDPROP_PARAMGROUP, IDC_SCHEDPROP_PARAMLABEL, IDC_SCHEDPROP_PARAMETERS})
    Item(id).Show(caption.empty() ? SW_HIDE : SW_SHOW);
  if (!caption.empty()) SetItemText(IDC_SCHEDPROP_PARAMLABEL, caption);
}

void TSchedPropForm::TaskComboBoxChange() {
  const int entry = static_cast<int>(Item(IDC_SCHEDPROP_TASK).Send(CB_GETCURSEL));
  // The extra entry is never refused.
  if (entry < 0 || entry >= ActionCount) return;
  SYSTEM_POWER_STATUS status;
  const bool refused =
      (entry == saLock && WindowsVersion().Major < 5) ||
      ((entry == saStandByComputer || entry == saStandByMonitor) && !PowerStatusSupported(status));
  if (refused) {
    MessageBoxA(Handle(), "Sorry, the system does not support this feature.", "Error", MB_OK | MB_ICONERROR);
    // A refused choice puts the selection back on the message action and shows its parameters.
    Item(IDC_SCHEDPROP_TASK).Send(CB_SETCURSEL, 0);
    ShowParameters(saMessage);
    return;
  }
  ShowParameters(entry);
}

void TSchedPropForm::IntervalEditChange(int id) {
  win::TWindowView edit = Item(id);
  std::string text = edit.Text();
  // Only the last character is checked, which catches a typed non-digit. Anything else that is not
  // a number is caught by ReadInterval at OK.
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.back()))) return;
  text.pop_back();
  // SetText raises EN_CHANGE again, but by then the last character is a digit, or the text is
  // empty, so the handler stops.
  edit.SetText(text);
  edit.Send(EM_SETSEL, text.size(), text.size());
}

bool TSchedPropForm::ReadInterval(int id, int& value) {
  const std::string text = ItemText(id);
  if (ParseInteger(text, value)) return true;
  const std::string message = "'" + text + "' is not a valid integer value.";
  MessageBoxA(Handle(), message.c_str(), "Error", MB_OK | MB_ICONERROR);
  // The focus goes to the bad value so that it can be corrected straight away.
  Item(id).Focus();
  return false;
}

bool TSchedPropForm::OnOK() {
  // The interval of the chosen page first: a bad one changes nothing.
  const int page = static_cast<int>(Item(IDC_SCHEDPROP_PAGES).Send(TCM_GETCURSEL));
  int interval = 0;
  // Once and Weekly have no interval edit, so nothing is parsed for them.
  const int intervalEdit = page == srHourly    ? IDC_SCHEDPROP_HOUR
                           : page == srDaily   ? IDC_SCHEDPROP_DAY
                           : page == srMonthly ? IDC_SCHEDPROP_MONTH
                                               : 0;
  if (intervalEdit && !ReadInterval(intervalEdit, interval)) return false;

  // The entry index becomes the action, so the extra entry yields 6, which is saOpenItem. When
  // nothing is selected, CB_GETCURSEL returns -1 and Name becomes empty.
  Action = static_cast<int>(Item(IDC_SCHEDPROP_TASK).Send(CB_GETCURSEL));
  const std::vector<std::string> entries = Entries();
  Name =
      Action >= 0 && static_cast<size_t>(Action) < entries.size() ? entries[static_cast<size_t>(Action)] : "";
  Parameters = ItemText(IDC_SCHEDPROP_PARAMETERS);
  SYSTEMTIME time{}, date{};
  Item(IDC_SCHEDPROP_TIME).Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  Item(IDC_SCHEDPROP_DATE).Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  // Only the hour and minute of the time picker, and only the date of the date picker, are used.
  TimeOfDay = DateTimeOf(time.wHour * 60 + time.wMinute);
  RunDate = DateTimeOf(MinuteOfDate(date.wYear, date.wMonth, date.wDay));
  Recurrence = static_cast<uint8_t>(page);
  // Only the chosen page's interval is replaced; the other intervals keep their values.
  if (page == srHourly) HourInterval = interval;
  if (page == srDaily) DayInterval = interval;
  if (page == srMonthly) MonthDay = interval;
  // The week days are read whatever the page.
  for (int day = 0; day < 7; ++day)
    Days[day] = ListView_GetCheckState(Item(IDC_SCHEDPROP_WEEKDAYS).Handle(), day) ? 1 : 0;
  Enabled = Checked(IDC_SCHEDPROP_ENABLED);
  return true;
}

bool TSchedPropForm::OnCommand(int id, int code, HWND /*control*/) {
  // Returning true marks the notification as handled.
  if (id == IDC_SCHEDPROP_TASK && code == CBN_SELCHANGE) {
    TaskComboBoxChange();
    return true;
  }
  if ((id == IDC_SCHEDPROP_HOUR || id == IDC_SCHEDPROP_DAY || id == IDC_SCHEDPROP_MONTH) &&
      code == EN_CHANGE) {
    IntervalEditChange(id);
    return true;
  }
  return false;
}

INT_PTR TSchedPropForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == IDC_SCHEDPROP_PAGES && header->code == TCN_SELCHANGE) {
      ShowPage(static_cast<int>(Item(IDC_SCHEDPROP_PAGES).Send(TCM_GETCURSEL)));
      return TRUE;
    }
    if (header->hwndFrom == hint_ && header->code == TTN_GETDISPINFOA) {
      // The selected entry's full text, which the drop-down may cut off.
      hintText_ = Item(IDC_SCHEDPROP_TASK).Text();
      // hintText_ is a member so that the pointer handed to the tooltip stays valid after this
      // returns.
      reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<char*>(hintText_.c_str());
      return TRUE;
    }
  }
  if (message == WM_CTLCOLORSTATIC && IsPageLabel(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)))) {
    // The labels on the pages show the page's own background.
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // With a transparent background mode and a null brush, the label paints only its text.
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
