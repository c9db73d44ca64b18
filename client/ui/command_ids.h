// The names of the frame commands, page and pane kinds and shared control ids the service windows use.
//
// One list per kind of number. Each list is an X-macro: `X(Name, number)`, so that the same list gives
// the constants (`cmd::OpenHoroscope`, `ctl::MainList`, ...) and the name lookups tests print
// (`CommandName(2255)` is "OpenHoroscope"). A number gets a name here before it is used anywhere else;
// to add one, put a line `X(Name, number)` in its list, in number order.
#pragma once

#include <string>

// Frame commands: what the parser's callbacks send to the frame and the frame routes, and the
// commands the router sends on to pages and panes.
#define ZLVO_FRAME_COMMANDS(X)                                                                          \
    X(Exit, 1001)                    /* menu: File > Exit */                                           \
    X(CommunicationsSetup, 1002)     /* menu: Settings > Communications */                             \
    X(Logon, 1003)                   /* the sign-on panel */                                           \
    X(Logoff, 1004)                  /* menu: Call > Logoff */                                         \
    X(About, 1005)                                                                                     \
    X(Help, 1006)                                                                                      \
    X(NoAction1007, 1007)            /* 1007 to 1009: menu ids that do nothing */                      \
    X(NoAction1008, 1008)                                                                              \
    X(NoAction1009, 1009)                                                                              \
    X(OpenRecord, 1010)                                                                                \
    X(Cascade, 1011)                                                                                   \
    X(Tile, 1012)                                                                                      \
    X(ArrangeIcons, 1013)                                                                              \
    X(CloseAllViewers, 1014)                                                                           \
    X(SaveActive, 1015)              /* 1015, 1016: the active document's Save As, Print */            \
    X(PrintActive, 1016)                                                                               \
    X(Dial, 1017)                                                                                      \
    X(TabBeep, 1018)                 /* Tab with nothing to move to */                                 \
    X(DialTimeout, 1019)             /* value: the modem's final result, 0 the watchdog */             \
    X(HelpGuide, 1020)               /* menu: Help > Guide */                                          \
    X(OpenSoundBite, 1021)                                                                             \
    X(OpenPhoto, 1022)                                                                                 \
    X(GridEntry, 1025)               /* frame message: the grid's entries, index and text */           \
    X(MyProfile, 1029)               /* the face composer */                                           \
    X(MailManager, 1030)                                                                               \
    X(BetaSurvey, 1031)                                                                                \
    X(ClipLibrary, 1032)                                                                               \
    X(MyGuideDialog, 1033)           /* the frame's Settings > My Guide: My Favorite Shows */          \
    X(Crosswords, 1034)                                                                                \
    X(GoToChat, 1035)                                                                                  \
    X(GoToForums, 1036)                                                                                \
    X(GoToLiveEvents, 1037)                                                                            \
    X(AddRecordToClips, 1038)        /* the active viewer's record into the clip library */            \
    X(AddSoundBiteToClips, 1039)     /* 1039, 1040: the active player's file into the clip library */  \
    X(AddPictureToClips, 1040)                                                                         \
    X(OpenMyGuide, 1042)             /* the frame's Open My Guide */                                   \
    X(UpdateMyGuide, 1043)                                                                             \
    X(AddActiveToGuide, 1044)        /* 1044, 1045: the active document's Add To My Guide, Export */   \
    X(ExportActive, 1045)                                                                              \
    X(EditMyPicks, 1046)             /* the frame's Edit My Picks */                                   \
    X(ExportMyGuide, 1047)           /* the frame's Export My Guide (iCalendar or XMLTV) */            \
    X(PrintPreview, 1048)            /* the active viewer's print preview */                           \
    X(SaveAsPdf, 1049)               /* the active viewer's record into a PDF file */                  \
    X(RecordCall, 1050)              /* menu: Help > Record this call... */                            \
    X(StopRecording, 1051)           /* menu: Help > Stop Recording */                                 \
    X(ViewerOpenFile, 1100)          /* to a viewer: text, the file to show */                         \
    X(ViewerPrint, 1102)                                                                               \
    X(ViewerSaveAs, 1103)                                                                              \
    X(ViewerClose, 1104)                                                                               \
    X(ViewerFinish, 1105)                                                                              \
    X(ViewerRecordText, 1108)        /* one page of the host viewer's record */                       \
    X(ViewerRecordComplete, 1109)    /* the host viewer's record is complete */                       \
    X(ViewerPaneText, 1110)          /* the viewer to its text pane: one page of the record */         \
    X(ViewerCopy, 1111)                                                                                \
    X(ViewerOfferToSave, 1112)                                                                         \
    X(ViewerAddToGuide, 1113)                                                                          \
    X(ViewerPreview, 1114)                                                                             \
    X(ViewerSavePdf, 1115)                                                                             \
    X(PaneClose, 2125)               /* to a pane the router closes; a box's Cancel */                 \
    X(DepartmentPage, 2127)          /* the department page from a submenu block */                    \
    X(Welcome, 2128)                 /* the cover page from the frames block */                        \
    X(PaneSecondMode, 2208)          /* forum list: forums */                                          \
    X(PaneTopicsMode, 2209)          /* forum list: topics */                                          \
    X(ShowReading, 2215)             /* reader: reading again; message bar: its text */                \
    X(HideMailButtons, 2218)         /* to the TV page: the mail row without its buttons */            \
    X(UserListEnd, 2219)                                                                               \
    X(UserList, 2220)                                                                                  \
    X(MailListSelect, 2224)                                                                            \
    X(MailListPick, 2225)                                                                              \
    X(FieldEnter, 2245)              /* from the focus ring: Enter in an edit field */                 \
    X(FocusCover, 2251)                                                                                \
    X(GameUnderConstruction, 2253)                                                                     \
    X(OpenHoroscope, 2255)                                                                             \
    X(OpenListSearch, 2256)                                                                            \
    X(OpenComboSearch, 2257)                                                                           \
    X(OpenListingsSearch, 2258)                                                                        \
    X(OpenCalSearch, 2259)                                                                             \
    X(ListSearchReady, 2262)                                                                           \
    X(ComboSearchReady, 2263)                                                                          \
    X(ListSearchTitle, 2264)                                                                           \
    X(ComboSearchTitle, 2265)                                                                          \
    X(ListSearchDescription, 2266)                                                                     \
    X(ComboSearchDescription, 2267)                                                                    \
    X(ListSearchItem, 2268)                                                                            \
    X(ComboSearchItem, 2269)                                                                           \
    X(OpenDownload, 2271)                                                                              \
    X(DownloadRecord, 2272)                                                                            \
    X(DownloadTitle, 2273)                                                                             \
    X(StartDownload, 2275)                                                                             \
    X(EndDownload, 2276)             /* the download is over: the link back to the page phase */       \
    X(CalSearchReady, 2277)                                                                            \
    X(CalSearchTitle, 2278)                                                                            \
    X(CalSearchDescription, 2279)                                                                      \
    X(OpenGrid, 2282)                                                                                  \
    X(GridHits, 2283)                                                                                  \
    X(GridPage, 2284)                                                                                  \
    X(GridListEnd, 2285)                                                                               \
    X(GridTitle, 2286)                                                                                 \
    X(OpenGuideSearch, 2287)                                                                           \
    X(ChatHeaderText, 2288)                                                                            \
    X(ClearPanel, 2289)                                                                                \
    X(PaneLeaving, 2290)             /* group chat, talk show: the user leaves */                      \
    X(ProfileText, 2291)                                                                               \
    X(PartnerGone, 2292)                                                                               \
    X(MessageFooter, 2293)                                                                             \
    X(MessageName, 2294)                                                                               \
    X(MessageListPage, 2295)                                                                           \
    X(SecondMessageFooter, 2296)                                                                       \
    X(WriteText, 2297)                                                                                 \
    X(MailProfileExtra, 2298)                                                                          \
    X(WriteName, 2299)                                                                                 \
    X(UnderConstruction, 2300)                                                                         \
    X(DropCall, 2301)                /* logoff without asking */                                       \
    X(PendingClipName, 2302)                                                                           \
    X(SystemMessageCaption, 2304)                                                                      \
    X(ProfileName, 2334)                                                                               \
    X(CloseLink, 2338)                                                                                 \
    X(ShowDialString, 2339)                                                                            \
    X(InvalidAccount, 2340)                                                                            \
    X(RoomDescription, 2342)                                                                           \
    X(OpenMailHitList, 2345)                                                                           \
    X(OpenMultiCombo, 2346)                                                                            \
    X(MultiComboTitle, 2348)                                                                           \
    X(MultiComboDescription, 2349)                                                                     \
    X(MultiComboReady, 2350)                                                                           \
    X(MultiComboItem1, 2351)         /* to 2355: a line of drop-down 1 to 5 */                         \
    X(MultiComboItem2, 2352)                                                                           \
    X(MultiComboItem3, 2353)                                                                           \
    X(MultiComboItem4, 2354)                                                                           \
    X(MultiComboItem5, 2355)                                                                           \
    X(ChatHeaderPanel, 2356)                                                                           \
    X(ForumDescription, 2358)                                                                          \
    X(OpenChatRooms, 3000)                                                                             \
    X(ChatRoomsEnd, 3002)                                                                              \
    X(RoomLine, 3003)                                                                                  \
    X(OpenGroupChat, 3004)                                                                             \
    X(CloseChatRooms, 3005)                                                                            \
    X(CloseGroupChat, 3006)                                                                            \
    X(GroupChatLine0, 3007)          /* to 3012: the text of panel 0 to 5 */                           \
    X(GroupChatLine1, 3008)                                                                            \
    X(GroupChatLine2, 3009)                                                                            \
    X(GroupChatLine3, 3010)                                                                            \
    X(GroupChatLine4, 3011)                                                                            \
    X(GroupChatLine5, 3012)                                                                            \
    X(ClosePanes, 3013)                                                                                \
    X(PageTitle, 3014)                                                                                 \
    X(DialingText, 3015)             /* 3015 to 3019: the dialing box's states */                      \
    X(WaitingText, 3016)                                                                               \
    X(LoadingText, 3017)                                                                               \
    X(ConnectedText, 3018)                                                                             \
    X(CloseDialingBox, 3019)                                                                           \
    X(LostConnection, 3020)                                                                            \
    X(SessionUp, 3022)                                                                                 \
    X(CoverPage, 3023)                                                                                 \
    X(ChatPager, 3024)               /* one-on-one chat modes 3024 to 3029, also sent to the page */   \
    X(ChatCompose, 3025)                                                                               \
    X(ChatPageReceived, 3026)                                                                          \
    X(ChatConversation, 3027)                                                                          \
    X(ChatMode3028, 3028)                                                                              \
    X(ChatMessageOnly, 3029)                                                                           \
    X(PrivateHeader, 3030)                                                                             \
    X(PrivateMessage, 3031)                                                                            \
    X(PrivatePrompt, 3032)                                                                             \
    X(OpenChatEdit, 3033)                                                                              \
    X(ChatUser, 3034)                                                                                  \
    X(ChatUserListClear, 3035)                                                                         \
    X(OpenForums, 3036)                                                                                \
    X(ForumTopic, 3038)                                                                                \
    X(ForumTopicsEnd, 3039)                                                                            \
    X(ForumMessagesEnd, 3040)                                                                          \
    X(ForumMessage, 3041)                                                                              \
    X(ForumMessages, 3042)                                                                             \
    X(OpenHitList, 3043)                                                                               \
    X(SenderLine, 3045)                                                                                \
    X(MessageText, 3046)                                                                               \
    X(MessageTitle, 3047)                                                                              \
    X(OpenMail, 3048)                                                                                  \
    X(UserListEntry, 3049)                                                                             \
    X(UserListFirst, 3050)                                                                             \
    X(UserListClear, 3051)                                                                             \
    X(OpenMailWrite, 3052)                                                                             \
    X(OpenMailProfile, 3053)                                                                           \
    X(MailWriteText, 3054)                                                                             \
    X(MailTo, 3055)                                                                                    \
    X(MailProfileText, 3056)                                                                           \
    X(OpenSearch, 3057)                                                                                \
    X(SearchTitle, 3058)                                                                               \
    X(SearchLabel1, 3059)            /* to 3063: the labels of fields 1 to 5 */                        \
    X(SearchLabel2, 3060)                                                                              \
    X(SearchLabel3, 3061)                                                                              \
    X(SearchLabel4, 3062)                                                                              \
    X(SearchLabel5, 3063)                                                                              \
    X(SearchDescription, 3064)                                                                         \
    X(SearchLabel6, 3065)                                                                              \
    X(OpenSearch2, 3066)             /* to 3070: the search form of page 2 to 6 */                     \
    X(OpenSearch3, 3067)                                                                               \
    X(OpenSearch4, 3068)                                                                               \
    X(OpenSearch5, 3069)                                                                               \
    X(OpenSearch6, 3070)                                                                               \
    X(HitColumnHeading, 3071)                                                                          \
    X(HitListPageTitle, 3072)                                                                          \
    X(HitEntry, 3073)                                                                                  \
    X(HitListShown, 3074)                                                                              \
    X(HitListDone, 3075)                                                                               \
    X(CloseHitList, 3076)                                                                              \
    X(HitListClear, 3077)                                                                              \
    X(HitDescription, 3078)                                                                            \
    X(SystemMessage, 3079)                                                                             \
    X(CloseForums, 3080)                                                                               \
    X(CloseMessage, 3081)                                                                              \
    X(ScriptStatus, 3082)            /* text: a login-script status line */                            \
    X(OpenMessage, 3083)                                                                               \
    X(OpenSecondMessage, 3084)                                                                         \
    X(PaneButtons, 3085)                                                                               \
    X(MailListButtons1, 3086)                                                                          \
    X(MailListButtons2, 3087)                                                                          \
    X(OpenGuide, 3088)                                                                                 \
    X(GuideTitle, 3089)                                                                                \
    X(GuideText, 3090)                                                                                 \
    X(GuidePage, 3091)                                                                                 \
    X(CloseGuide, 3092)                                                                                \
    X(CloseChatEdit, 3093)                                                                             \
    X(OpenChatGuide, 3094)                                                                             \
    X(OpenMailGuide, 3095)                                                                             \
    X(ModemLine, 3099)               /* text: a line the modem answered */                             \
    X(ModemConnect, 3100)                                                                              \
    X(ScriptFinished, 3101)                                                                            \
    X(OpenHostViewer, 3102)                                                                            \
    X(PromptNewUser, 3103)           /* to 3108: the six host prompts */                               \
    X(PromptConfirmPassword, 3104)                                                                     \
    X(PromptPasswordMismatch, 3105)                                                                    \
    X(PromptAlreadyOnline, 3106)                                                                       \
    X(PromptScreenName, 3107)                                                                          \
    X(PromptPassword, 3108)                                                                            \
    X(NoMatch, 3109)                                                                                   \
    X(NetworkError, 3110)                                                                              \
    X(ForumTitle, 3111)                                                                                \
    X(ProfileTitle, 3113)                                                                              \
    X(ProfileHeader, 3114)                                                                             \
    X(GroupChatEntry, 3115)                                                                            \
    X(CloseDownload, 3116)                                                                             \
    X(PaneReady, 3117)               /* posted to a search pane once it is filled */                   \
    X(SearchReady, 3118)                                                                               \
    X(OpenListingsHitList, 3119)                                                                       \
    X(ListingEntry, 3120)                                                                              \
    X(HitListTitleFollows, 3121)     /* to a new hit list: it sets the page title */                   \
    X(PendingClip, 3122)                                                                               \
    X(GridValue, 3123)                                                                                 \
    X(HitCount, 3125)                                                                                  \
    X(OpenTalkShow, 3128)                                                                              \
    X(TalkShowMaySpeak, 3130)        /* 3130, 3131: the pending talk-show modes */                     \
    X(TalkShowMayNotSpeak, 3131)                                                                       \
    X(TalkShow1, 3132)                                                                                 \
    X(TalkShow2, 3133)                                                                                 \
    X(TalkShowHeading1, 3134)                                                                          \
    X(TalkShowHeading2, 3135)                                                                          \
    X(TalkShowTitle, 3136)                                                                             \
    X(TalkShowLine0, 3137)           /* to 3141: the text of panel 0 to 4 */                           \
    X(TalkShowLine1, 3138)                                                                             \
    X(TalkShowLine2, 3139)                                                                             \
    X(TalkShowLine3, 3140)                                                                             \
    X(TalkShowLine4, 3141)                                                                             \
    X(CloseTalkShow, 3142)                                                                             \
    X(TalkShow3, 3143)                                                                                 \
    X(ChatRoomsTitle, 3144)                                                                            \
    X(RowGroupChat, 3146)            /* 3146 to 3161: button rows of the TV and blank pages */         \
    X(RowListings, 3147)                                                                               \
    X(RowDepartments, 3148)                                                                            \
    X(RowChatAndMail, 3149)                                                                            \
    X(RowFunAndGames, 3150)                                                                            \
    X(RowChatEdit, 3151)                                                                               \
    X(RowTalkShow, 3152)                                                                               \
    X(RowMessage, 3153)                                                                                \
    X(RowMailHitList, 3155)                                                                            \
    X(RowMail, 3156)                                                                                   \
    X(RowMailWrite, 3157)                                                                              \
    X(RowMailProfile, 3158)                                                                            \
    X(RowChatRooms, 3159)                                                                              \
    X(RowForums, 3160)                                                                                 \
    X(RowForumMessages, 3161)                                                                          \
    X(MultiComboLabel1, 3162)        /* to 3166: the labels of drop-downs 1 to 5 */                    \
    X(MultiComboLabel2, 3163)                                                                          \
    X(MultiComboLabel3, 3164)                                                                          \
    X(MultiComboLabel4, 3165)                                                                          \
    X(MultiComboLabel5, 3166)                                                                          \
    X(MailWaiting, 3168)                                                                               \
    X(MailSeen, 3169)                                                                                  \
    X(MyGridDialog, 3170)                                                                              \
    X(ShowCover, 3171)                                                                                 \
    X(DialStatus, 3173)              /* to the dialing box: text of its status line */                 \
    X(OpenSurveyNotice, 3174)                                                                          \
    X(CloseSurveyNotice, 3175)                                                                         \
    X(OpenOutboxNotice, 3176)                                                                          \
    X(CloseOutboxNotice, 3177)                                                                         \
    X(SignOnWanted, 3179)                                                                              \
    X(FirstTimeMessage, 3180)        /* to the sign-on panel: the first-time message */                \
    X(LocalFeature, 3181)                                                                              \
    X(PagesWaiting, 3182)                                                                              \
    X(PagerNoticeOff, 3183)

// Page kinds (CreatePage) and pane kinds (CreatePane; a pane's kind is also its control id).
#define ZLVO_PAGE_KINDS(X)                                                                              \
    X(Cover, 2247)                                                                                     \
    X(Departments, 2248)                                                                               \
    X(ChatAndMail, 2249)                                                                               \
    X(Listings, 2250)                                                                                  \
    X(Blank, 2252)                                                                                     \
    X(Player, 2281)                                                                                    \
    X(Viewer, 2303)                                                                                    \
    X(Tv, 2305)                                                                                        \
    X(FunAndGames, 2306)

// Many pane kinds share their number with the command that opens them: Mail and cmd::OpenMail are
// both 3048. This is no general rule. Grid is 3112 but OpenGrid 2282, MailHitList is 3154 but
// OpenMailHitList 2345, and Calendar, BlankSearch, Time and PrimetimeSearch have no command of the
// same number. As a pane's kind is also its control id, a new number here should not collide with
// one in ZLVO_CONTROL_IDS, or a search by number could find the wrong widget.
#define ZLVO_PANE_KINDS(X)                                                                              \
    X(Horoscope, 2255)                                                                                 \
    X(ListSearch, 2256)                                                                                \
    X(ComboSearch, 2257)                                                                               \
    X(ListingsSearch, 2258)                                                                            \
    X(CalSearch, 2259)                                                                                 \
    X(Calendar, 2260)                                                                                  \
    X(Download, 2271)                                                                                  \
    X(GuideSearch, 2287)                                                                               \
    X(BlankSearch, 2337)                                                                               \
    X(MultiCombo, 2346)                                                                                \
    X(Time, 2357)                                                                                      \
    X(PrimetimeSearch, 2359)                                                                           \
    X(ChatRooms, 3000)                                                                                 \
    X(GroupChat, 3004)                                                                                 \
    X(ChatEdit, 3033)                                                                                  \
    X(ForumList, 3036)                                                                                 \
    X(HitList, 3043)                                                                                   \
    X(Mail, 3048)                                                                                      \
    X(MailWrite, 3052)                                                                                 \
    X(MailProfile, 3053)                                                                               \
    X(Search, 3057)                                                                                    \
    X(Search2, 3066)                                                                                   \
    X(Search3, 3067)                                                                                   \
    X(Search4, 3068)                                                                                   \
    X(Search5, 3069)                                                                                   \
    X(Search6, 3070)                                                                                   \
    X(Message, 3083)                                                                                   \
    X(SecondMessage, 3084)                                                                             \
    X(Guide, 3088)                                                                                     \
    X(ChatGuide, 3094)                                                                                 \
    X(MailGuide, 3095)                                                                                 \
    X(Grid, 3112)                                                                                      \
    X(ListingsHitList, 3119)                                                                           \
    X(TalkShow, 3128)                                                                                  \
    X(MailHitList, 3154)

// Codes of the page kinds (the department a blank page belongs to) and of the page buttons the
// routing looks at (SelectionCode: bitmap number of the chosen button).
#define ZLVO_CODES(X)                                                                                   \
    X(ExtendedListingsButton, 1107)                                                                    \
    X(PrimetimeButton, 1292)                                                                           \
    X(ListingsArea, 1471)                                                                              \
    X(DepartmentsArea, 1474)                                                                           \
    X(ChatAndMailArea, 1475)                                                                           \
    X(FunAndGamesArea, 1476)                                                                           \
    X(OfflineArea, 1484)

// Control ids shared by many panes (each pane's own controls are named in its area).
#define ZLVO_CONTROL_IDS(X)                                                                             \
    X(Button1, 1500)                 /* a pane's first picture button */                               \
    X(Button2, 1501)                 /* the second, beside Cancel */                                   \
    X(Button3, 1502)                                                                                   \
    X(Instruction, 1600)             /* the instruction text */                                        \
    X(CountText, 1601)               /* a list's count of its lines */                                 \
    X(Heading, 1700)                                                                                   \
    X(Title, 1705)                   /* the title field */                                             \
    X(PickList, 1706)                /* the list search's list */                                      \
    X(DropDown, 1707)                /* the drop-down search's drop-down */                            \
    X(StatusText, 2016)              /* the system-message bar's text */                               \
    X(MainList, 2129)                /* a pane's main list */                                          \
    X(Header, 2130)                                                                                    \
    X(Label1, 2131)                  /* 2131 to 2136: labels 1 to 6 */                                 \
    X(Label2, 2132)                                                                                    \
    X(Label3, 2133)                                                                                    \
    X(Label4, 2134)                                                                                    \
    X(Label5, 2135)                                                                                    \
    X(Label6, 2136)                                                                                    \
    X(Input, 2162)                   /* the input field */                                             \
    X(Input2, 2163)                                                                                    \
    X(Choice1, 2162)                 /* 2162 to 2166: the multi search's drop-downs */                 \
    X(Choice2, 2163)                                                                                   \
    X(Choice3, 2164)                                                                                   \
    X(Choice4, 2165)                                                                                   \
    X(Choice5, 2166)                                                                                   \
    X(Text1, 2178)                   /* 2178 to 2183: texts 1 to 6 */                                  \
    X(Text2, 2179)                                                                                     \
    X(Text3, 2180)                                                                                     \
    X(Text4, 2181)                                                                                     \
    X(Text5, 2182)                                                                                     \
    X(Text6, 2183)                                                                                     \
    X(LeaveButton, 2196)             /* the TV page's Leave, also to a hit list */                     \
    X(SecondList, 2204)                                                                                \
    X(HiddenList, 2270)              /* every hit list's hidden list of whole lines */                 \
    X(ReplyButton, 2322)             /* the TV page's Reply, under a message */                        \
    X(DeleteButton, 2324)            /* the TV page's Delete, under a message */                       \
    X(Count, 3125)                   /* the hit list's "Total Items" */                                \
    X(FaceName, 3127)                /* the name under a chat or mail pane's face */                   \
    X(Caption, 3145)                 /* a picture button's caption beside it */                        \
    X(BigText, 3172)                 /* the dialing box's big text, a dialog's title */                \
    X(StatusLine, 3173)              /* the dialing box's status line */                               \
    X(CancelLabel, 4175)             /* the caption beside a form's Cancel */                          \
    X(Button1Label, 4176)            /* the caption beside the action button */

namespace zlvo {

// Turns a list line into an enumerator: X(Exit, 1001) becomes `Exit = 1001,`. The lists are single
// macros held together by a backslash at the end of each line but the last. A line added at the
// end needs a backslash on the line before it. Remarks inside a list must use the slash-star form,
// because a double-slash remark would run on through the joined lines and swallow the entries
// after it.
#define ZLVO_NAME_ITEM(name, number) name = number,
namespace cmd {
// Plain enums convert to int by themselves, so cmd::Exit goes straight into SendCommand; the
// namespace around each keeps its names apart from those of the other lists. A repeated name in
// one list fails to compile, a repeated number does not. Some runs are consecutive, so an index
// can be added: cmd::MultiComboItem1 + 2 is 2353, MultiComboItem3. Check the list before doing so:
// cmd::SearchLabel1 + 5 is 3064, which is SearchDescription, while SearchLabel6 is 3065. The same
// goes for OpenSearch, 3057, and OpenSearch2, 3066.
enum : int { ZLVO_FRAME_COMMANDS(ZLVO_NAME_ITEM) };
}
namespace page {
// The page kinds have gaps, so a loop from Cover to FunAndGames would pass through numbers that
// are no pages: 2251, between Listings and Blank, is the command FocusCover.
enum : int { ZLVO_PAGE_KINDS(ZLVO_NAME_ITEM) };
}
namespace pane {
// pane::Mail and cmd::OpenMail are equal as numbers and both convert to int, so the compiler does
// not notice when one is written for the other. Where the two numbers differ, as with pane::Grid
// and cmd::OpenGrid, such a mix-up ends in a number the receiver does not expect.
enum : int { ZLVO_PANE_KINDS(ZLVO_NAME_ITEM) };
}
namespace ctl {
// Input equals Choice1 and Input2 equals Choice2, so a switch cannot have a case for both names of
// a pair. The colour schemes in colours.cpp test bare numbers instead of these names: their range
// 2130 to 2134 is Header to Label4, and 3172 is BigText. Whoever changes a number here must change
// it there too, and a new control placed inside one of those ranges takes on its colours.
enum : int { ZLVO_CONTROL_IDS(ZLVO_NAME_ITEM) };
}
namespace code {
// The codes are the one list without a name table, so none of the lookups below knows them:
// CommandName(1471) gives an empty string. They are a number space of their own, even where a
// value such as 1107 lies between two command numbers.
enum : int { ZLVO_CODES(ZLVO_NAME_ITEM) };
}
#undef ZLVO_NAME_ITEM

// The name of a number ("OpenHoroscope"), empty when it has none.
const char* CommandName(int id);
// Knows page kinds only; a pane or command number gives an empty string unless the page list holds
// it too. Like the other lookups it returns a pointer to static text, never null, that the caller
// must not free.
const char* PageKindName(int kind);
// Pass a pane kind here, not the command that opened the pane. For 3048 both lookups answer, with
// "Mail" here and "OpenMail" from CommandName; for 2282 this one gives an empty string, since the
// grid pane is 3112.
const char* PaneKindName(int kind);
// Covers the shared control ids. A pane's own number is a control id as well but is not in that
// list, so ControlName(3048) is empty and PaneKindName has to be asked. For 2162 and 2163 the
// answer is "Input" and "Input2", also when the control is a drop-down of the multi search.
const char* ControlName(int id);
// "OpenHoroscope (2255)", or the bare number in parentheses when it has no name: what tests print.
std::string CommandLabel(int id);
// The same form for control ids: 2129 gives "MainList (2129)". The number is always part of the
// text, so two controls that share no name can still be told apart.
std::string ControlLabel(int id);

} // namespace zlvo
