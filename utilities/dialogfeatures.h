#pragma once
// The feature ids of the dialogs add-on, in the order of its feature table, by which the
// toolbar, the views and the console open its dialogs and commands.

enum DialogsFeature : int {
    DF_Manual = 1,
    DF_About,
    DF_ReceiveVoiceBulk,
    DF_ReceiveMultiBulk,
    DF_Setup,
    DF_TransmitVoiceBulk,
    DF_TransmitMultiBulk,
    DF_VoiceList,
    DF_PresetReceive,
    DF_ArpSelect,
    DF_Toolbar,
    DF_FileNew,
    DF_FileOpen,
    DF_ImportVoice,
    DF_FileSave,
    DF_Close,
    DF_PartVoice,                  // 17 + part, parts 0 to 15
    DF_FileSaveAs = DF_PartVoice + 16,
    DF_MonitorEditVoice,
    // 35 has no window.
    DF_MonitorVoice = DF_MonitorEditVoice + 2,
    DF_Store,
    DF_DrumKeyWaveSelect,
    DF_NormalPhraseSelect,
    DF_DrumPhraseSelect,
    DF_PluginPhraseSelect,
    DF_ElementWaveSelect,          // 41 + element, elements 1 to 4
    DF_FeatureCount = 50,          // ids 46 to 50 have no window
};

static_assert(DF_FileSaveAs == 33 && DF_MonitorVoice == 36 && DF_ElementWaveSelect == 42);
