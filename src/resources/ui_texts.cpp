/*
 * Holds the catalog of fixed interface texts as key and English pairs, and translates text line by
 * line against it. UiTextKey maps an exact English line to its key by a linear scan.
 * LocalizeUiText splits text at line feeds and trims each line. It then looks up the trimmed
 * wording and passes the key, with the English as default, to the caller's TextLookup. Blanks
 * around each line and the line feeds themselves are copied through unchanged, so layout survives
 * translation.
 */
#include "resources/ui_texts.h"

#include <algorithm>

namespace wlan {
namespace {

// Matching is exact, so accelerator marks, case and colons count. "&Refresh" finds UI_Refresh_Key,
// "Refresh" finds UI_Refresh, and "Refresh:" finds nothing. If two entries shared an English
// wording, the earlier one would always win.
constexpr UiText kUiTexts[] = {
    {"UI_Tx_Power_0", "Level 0 (Max Power)"},
    {"UI_Tx_Power_1", "Level 1"},
    {"UI_Tx_Power_2", "Level 2"},
    {"UI_Tx_Power_3", "Level 3 (Min Power)"},
    {"UI_No_Profile", "None Profile"},
    {"UI_Select_Profile", "Profile Select"},
    {"UI_Status", "Status"},
    {"UI_Site_Survey", "Site Survey"},
    {"UI_Configuration", "Configuration"},
    {"UI_General", "General"},
    {"UI_Encryption", "Encryption"},
    {"UI_Advanced", "Advanced"},
    {"UI_Advance", "Advance"},
    {"UI_Host_Information", "Host Information"},
    {"UI_Country_Selection", "Country Selection"},
    {"UI_Version_Information", "Version Information"},
    {"UI_Profile_Edit", "Profile Edit"},
    {"UI_Security_Type", "Security Type:"},
    {"UI_Transmit", "Transmit"},
    {"UI_Receive", "Receive"},
    {"UI_Frames_Per_Second", "Frames/s"},
    {"UI_Profile_Selection", "Profile Selection"},
    {"UI_Apply", "&Apply"},
    {"UI_Cancel_Key", "&Cancel"},
    {"UI_OK_Key", "&OK"},
    {"UI_OK", "OK"},
    {"UI_Cancel", "Cancel"},
    {"UI_Country_Region", "Country Region"},
    {"UI_User_Interface", "User Interface"},
    {"UI_Ad_Hoc_Mode", "Ad hoc Mode"},
    {"UI_Infrastructure_Mode", "Infrastructure Mode"},
    {"UI_Available_Network", "Available Network"},
    {"UI_Infrastructure", "Infrastructure"},
    {"UI_Ad_Hoc", "Ad-hoc"},
    {"UI_Refresh_Key", "&Refresh"},
    {"UI_Refresh", "Refresh"},
    {"UI_Connect_Key", "&Connect"},
    {"UI_Profiles", "Profiles"},
    {"UI_New_Key", "&New"},
    {"UI_Delete_Key", "&Delete"},
    {"UI_Edit_Key", "&Edit"},
    {"UI_Active_Key", "&Active"},
    {"UI_Key_Via_8021x", "The key is provided via 802.1x authentication"},
    {"UI_Preshared_Key", "Pre-shared Key:"},
    {"UI_Preshared_Key_Hint", "(8 to 63 characters)"},
    {"UI_WPA_Setting", "WPA Setting"},
    {"UI_WPA2_Setting", "WPA2 Setting"},
    {"UI_8021x_Setting", "802.1x Setting"},
    {"UI_EAP_Type", "EAP Type:"},
    {"UI_Power_Disable", "Disable"},
    {"UI_Power_Fast", "Enable(Fast)"},
    {"UI_Power_Max", "Enable(Max)"},
    {"UI_Radio_On_Option", "Radio On"},
    {"UI_Radio_Off_Option", "Radio Off"},
    {"UI_Country_Roaming", "Country Roaming:"},
    {"UI_Basic_Rate", "Basic Rate:"},
    {"UI_IP_Information", "IP Information"},
    {"UI_Host_Name", "Host Name"},
    {"UI_IP_Address", "IP Address"},
    {"UI_Subnet_Mask", "Subnet Mask"},
    {"UI_Default_Gateway", "Default Gateway"},
    {"UI_IP_Configuration", "IP Configuration"},
    {"UI_Release", "Release"},
    {"UI_Renew", "Renew"},
    {"UI_Country_Selection_Label", "Country Selection:"},
    {"UI_Channel_Region", "Available Channel Region:"},
    {"UI_Factory_Default", "Factory Default"},
    {"UI_USB_Warning_1", "This USB port only support USB1.1 standard and only allow"},
    {"UI_USB_Warning_2", "limited wireless LAN data rate up to 11Mbps (IEEE 802.11b)."},
    {"UI_Dont_Show_Again", "Do not show this message again"},
    {"UI_Protocol", "Protocol:"},
    {"UI_Certificate", "Certificate"},
    {"UI_User_Name", "User Name:"},
    {"UI_Password", "Password:"},
    {"UI_Connect", "Connect"},
    {"UI_Profiles_List", "Profiles List"},
    {"UI_Quick_Connect", "Quick Connect"},
    {"UI_Open", "Open"},
    {"UI_Minimize", "Minimize"},
    {"UI_Zero_Configuration", "Zero Configuration"},
    {"UI_Disable_Zero_Configuration", "Disable Zero Configuration"},
    {"UI_Enable_Zero_Configuration", "Enable Zero Configuration"},
    {"UI_Exit", "Exit"},
    {"UI_Exit_Key", "&Exit"},
    {"UI_Radio_ON", "Radio ON"},
    {"UI_Radio_OFF", "Radio OFF"},
    {"UI_Help", "Help"},
    {"UI_Radio_Hint_1", "You can press this button to"},
    {"UI_Radio_Hint_2", "\"Enable\" or \"Disable\" Radio."},
    {"UI_Peer_Hint",
     "Press this button to connect to another OSTREL WLAN USB stick equipped PC or NB directly."},
    {"UI_Access_Point_Hint", "Press this button to connect Access Point directly."},
    {"UI_Caution", "Caution:"},
    {"UI_Peer_Caution", "You need another OSTREL USB stick equipped PC or NB to enable this function."},
    {"UI_Access_Point_Caution",
     "You need at least one available Access Point without any security setting (WEP or WPA) in your WLAN "
     "environment."},
    {"UI_Connect_To", "Connect to:"},
    {"UI_Signal_Strength", "Signal Strength:"},
    {"UI_No_Card", "Can't not find any card"},
    {"UI_Disconnecting", "Disconnecting....."},
    {"WM_Radio_Disable_Failed", "Radio can't be disabled!"},
    {"WM_Radio_Enable_Failed", "Radio can't be enabled!"},
    {"WM_Memory", "The system memory is insufficient."},
    {"WM_Connect_Running", "Attempt to connect...."},
    {"WM_Dont_Press_Again", "Please don't press again."},
    {"WM_No_Access_Point", "No access point is in range yet. Please wait a moment and press again."},
    {"WM_Warning", "Warning"},
    {"WM_Warning_Mark", "Warning!"},
    {"WM_Warning_Dots", "Waring...."},
    {"WM_Error", "Error"},
    {"WM_Menu_Append", "Fail to append string to menu"},
    {"WM_No_Help_File", "Cannot find Help file"},
    {"WM_Region", "ERROR in Combining Region"},
    {"WM_Configure_First_1", "You must press Configuration button"},
    {"WM_Configure_First_2", "to configure WPA setting"},
    {"WM_Network_Type", "Network Type error"},
    {"WM_WEP_Key_Empty", "The WEP key can not be NULL."},
    {"WM_WEP_Key_Default", "The WEP Key will be set to the default key."},
    {"WM_No_Selection", "You must to select one to Delete or Edit."},
    {"WM_Activate_Failed", "Active Profile failed, Please try again!"},
    {"WM_Profile_Backslash", "A profile name cannot contain a backslash (\\). Please choose another name."},
    {"WM_Profile_Too_Long", "A profile name can have at most 32 characters."},
    {"WM_Profile_Limit", "No more than 100 profiles can be kept. Please delete a profile first."},
    {"WM_Fragment_Range", "Warning ! Fragment Threshold must be in 256 - 2346"},
    {"WM_RTS_Range", "Warning ! RTS Threshold must be in 0 - 2347"},
    {"WM_Country_Failed", "Set Country Error! Please try again."},
    {"WM_No_Network_Selected", "You have to select one device to connect..."},
    {"WM_No_Host_Name", "Warning! Can't get host name"},
    {"WM_Need_User_Password", "You must fill in Username and Password"},
    {"WM_SSID_Empty", "The SSID can not be empty!"},
    {"WM_Zero_Config_Control", "Wireless LAN is Controlled by the Windows Zero Configuration."},
    {"WM_Zero_Config_Take", "Do you want to use Wlan as the Wireless LAN configuration tool?"},
    {"WM_Zero_Config_Take_Dudivo", "Do you want to use DUDIvo as the Wireless LAN configuration tool?"},
    {"WM_Link_Failed", "Unable to open hyperlink:"},
    {"WM_Shell_Could_Not_Open", "The shell could not open"},
    {"WM_Export_Key",
     "Can not Export Private Key!! Please make the private key of this certifacate EXPORTABLE!"},
};

// A line feed is not a blank, because lines are split at it. A carriage return is, so a line
// ending in "\r\n" still finds its key and keeps its "\r".
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

// A view over the static array, valid for the whole run.
std::span<const UiText> UiTexts() {
  return kUiTexts;
}

// Scans the whole catalog, one comparison per entry, for every line looked up.
std::optional<std::string_view> UiTextKey(std::string_view english) {
  auto found = std::find_if(std::begin(kUiTexts), std::end(kUiTexts),
                            [&](const UiText& text) { return text.english == english; });
  if (found == std::end(kUiTexts)) return std::nullopt;
  // The key views a string literal, so it stays valid after the call.
  return found->key;
}

// For " Refresh\r\nExit", the first line trims to "Refresh" and gives " " +
// language.Lookup("UI_Refresh", "Refresh") + "\r" + "\n". The second line gives
// language.Lookup("UI_Exit", "Exit") with nothing after it.
std::string LocalizeUiText(const TextLookup& language, std::string_view text) {
  std::string out;
  // Only a first guess at the size, since a translation may be longer or shorter.
  out.reserve(text.size());
  // The loop also runs when start equals the size. Text ending in a line feed therefore gets its
  // last, empty line and keeps that line feed, and empty text gives one empty line and returns
  // empty. Only the break below stops the loop.
  for (size_t start = 0; start <= text.size();) {
    // find gives npos on the last line, and min clamps that to the end of the text.
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    // On an all-blank line, first reaches last and the core is empty, so the whole line is copied
    // once as leading blanks.
    size_t first = 0, last = line.size();
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    const std::string_view core = line.substr(first, last - first);
    // Leading blanks go out first, then the looked-up or copied core, then the trailing blanks.
    out += line.substr(0, first);
    // An empty core skips the lookup, and a line with no catalog key is copied as it is.
    if (std::optional<std::string_view> key = core.empty() ? std::nullopt : UiTextKey(core))
      out += language.Lookup(*key, core);
    else
      out += core;
    out += line.substr(last);
    // Stopping before the line feed gives the output exactly the line feeds of the input.
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace wlan
