// The host functions the stand-in serves through its lookup function: C functions that route into the
// current FakeHost, note the call, keep the transport in step with the clock and do what the host does.
#include <algorithm>
#include <cstring>
#include <memory>

#include "host/host_api.h"
#include "standin/fake_host.h"
#include "standin/host_os.h"
#include "standin/number_text.h"

namespace standin {

namespace {

std::string Flag(bool value) { return value ? "1" : "0"; }
// Building a std::string from a null pointer is undefined, so a null argument is recorded as the
// word (null), which also keeps it apart from an empty string.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Joins the parts with commas through a fold over the comma operator, which runs left to right, so
// the parts keep their argument order: "12.5", "1", "0" become "12.5,1,0". A joined result can
// itself be the first part of a further call, as GetSet_LoopTimeRange does.
template <typename... Parts>
std::string Args(const Parts&... parts) {
  std::string out;
  ((out += (out.empty() ? "" : ","), out += parts), ...);
  return out;
}

// Copies `text` into a caller's buffer of `size` bytes, cut short and always terminated.
void CopyOut(const std::string& text, char* buffer, int size) {
  // This check has to come before the cast below: a size of 0 would wrap round to a huge unsigned
  // number once 1 is taken off. With size 4, "Verse" arrives as "Ver" and the terminator.
  if (buffer == nullptr || size <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Output pointers are optional, so a null one is skipped. T is deduced from both arguments, so a
// value whose type differs from the pointer's target does not compile instead of being converted
// silently.
template <typename T>
void Put(T* out, T value) {
  if (out != nullptr) *out = value;
}

// The legacy name call gives no buffer size; the host fills at most this much.
constexpr std::size_t kNameBufferBytes = 512;

}  // namespace

// Nested in FakeHost and its friend, so these static functions can use the host's private state.
// The usual path is Host(), then FindProject() or TransportOf(), then the work; with no host or no
// matching project a function falls back to a neutral answer such as 0, null or -1.
struct FakeHost::Served {
  // The current host, kept in step with the clock, with the call noted. The argument text is written
  // only while the host keeps a record of calls: a long run keeps none, and pays nothing for it.
  template <typename ArgsText>
  static FakeHost* Host(const char* name, const ArgsText& argsText) {
    // Looked up afresh on each call, because a C function carries no object and a newer host may
    // have taken over since the last call. Sync comes before the caller touches the transport, so
    // positions and play state are read as of now.
    FakeHost* h = FakeHost::Current();
    if (h == nullptr) return nullptr;
    h->Sync();
    if (h->Recording()) h->Note(name, argsText());
    return h;
  }
  static FakeHost* Host(const char* name) {
    // For calls whose arguments are not recorded; they appear in the call list with empty argument
    // text.
    return Host(name, [] { return std::string(); });
  }

  // The current project's transport; null without a host or an open project.
  static Transport* TransportOf(FakeHost* h) { return h != nullptr ? h->CurrentTransport() : nullptr; }

  // --- Count-in group ---

  static PCM_source* PCM_Source_CreateFromFile(const char* path) {
    FakeHost* h = Host("PCM_Source_CreateFromFile", [&] { return Text(path); });
    if (h == nullptr || path == nullptr) return nullptr;
    auto source = std::make_unique<FakeHost::Source>();
    source->path = path;
    std::string error;
    // On a failed read the local unique_ptr frees the half-made source and nothing is registered,
    // so the live source count stays as it was. The error text is dropped; the caller sees only
    // null.
    if (!ReadWavFile(path, source->wav, error)) return nullptr;
    // The handle is the address of the Source object. It must be taken before the move below
    // empties the pointer, and it stays the right key afterwards because moving a unique_ptr does
    // not move the object it owns.
    PCM_source* handle = reinterpret_cast<PCM_source*>(source.get());
    h->sources_[handle] = std::move(source);
    return handle;
  }

  static void PCM_Source_Destroy(PCM_source* src) {
    FakeHost* h = Host("PCM_Source_Destroy");
    if (h == nullptr || src == nullptr) return;
    // The pointer serves only as a map key and is never followed, so a foreign or already
    // destroyed source is reported as a fault. A null source is ignored above without one.
    if (h->sources_.erase(src) == 0) {
      h->Fault("PCM_Source_Destroy: not a source of this host");
      return;
    }
    // The source is already freed here; only its address is compared. The preview stays in the
    // active list, so the fault is noted but the preview is not stopped.
    for (preview_register_t* preview : h->activePreviews_)
      if (preview->src == src) h->Fault("PCM_Source_Destroy: the source of a playing preview");
  }

  static int PlayPreviewEx(preview_register_t* preview, int bufferFlags, double measureAlign) {
    FakeHost* h =
        Host("PlayPreviewEx", [&] { return Args(NumberText(bufferFlags), NumberText(measureAlign)); });
    if (h == nullptr || preview == nullptr) return 0;
    if (!TryLockPreview(&preview->cs)) {
      h->Fault("PlayPreviewEx: the record's lock cannot be taken");
      return 0;
    }
    // The record's fields are copied while its lock is held, and the lock is released before the
    // source lookup, so the failure return below cannot leave the record locked.
    PreviewInfo info;
    info.record = preview;
    info.source = preview->src;
    info.volume = preview->volume;
    info.loop = preview->loop;
    info.outChan = preview->m_out_chan;
    info.startPosition = preview->curpos;
    UnlockPreview(&preview->cs);
    auto source = h->sources_.find(info.source);
    if (source == h->sources_.end()) {
      h->Fault("PlayPreviewEx: the record's source is not a source of this host");
      return 0;
    }
    // PreviewInfo has its own WavData and path, so LastPreview() can still describe the sound
    // after the source has been destroyed.
    info.wav = source->second->wav;
    info.path = source->second->path;
    // A record is listed once however often it is started, since StopPreview removes a single
    // entry. Starting one record twice and stopping it once gives PreviewsStarted() 2 and nothing
    // playing.
    if (std::find(h->activePreviews_.begin(), h->activePreviews_.end(), preview) == h->activePreviews_.end())
      h->activePreviews_.push_back(preview);
    h->lastPreview_ = std::move(info);
    ++h->previewsStarted_;
    return 1;
  }

  static int StopPreview(preview_register_t* preview) {
    FakeHost* h = Host("StopPreview");
    if (h == nullptr) return 0;
    auto at = std::find(h->activePreviews_.begin(), h->activePreviews_.end(), preview);
    // Stopping a preview that is not playing answers 0 and is not a fault. Stopping leaves the
    // source alive; it goes only through PCM_Source_Destroy.
    if (at == h->activePreviews_.end()) return 0;
    h->activePreviews_.erase(at);
    return 1;
  }

  // --- Markers and regions ---

  static int CountProjectMarkers(ReaProject* proj, int* numMarkersOut, int* numRegionsOut) {
    FakeHost* h = Host("CountProjectMarkers");
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    int markers = 0;
    int regions = 0;
    if (p != nullptr) {
      // The conditional yields a reference to one of the two counters, and the increment applies
      // to that one.
      for (const FakeMarker& m : p->Markers()) (m.isRegion ? regions : markers)++;
      // Gaps count as markers so that the total covers every index up to the last entry. With 3
      // markers, 2 regions and 1 gap this gives 4 markers and a total of 6, so a reader walks
      // indexes 0 to 5.
      markers += static_cast<int>(p->EnumerationGaps().size());
    }
    Put(numMarkersOut, markers);
    Put(numRegionsOut, regions);
    return markers + regions;
  }

  static int GetProjectStateChangeCount(ReaProject* proj) {
    FakeHost* h = Host("GetProjectStateChangeCount");
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    return p != nullptr ? p->ChangeCount() : 0;
  }

  static int EnumProjectMarkers3(ReaProject* proj, int idx, bool* isRegionOut, double* posOut,
                                 double* regionEndOut, const char** nameOut, int* numberOut, int* colorOut) {
    FakeHost* h = Host("EnumProjectMarkers3", [&] { return NumberText(idx); });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    // An index on a gap answers 0, just as one past the end does, so a reader cannot tell the two
    // apart without the count from CountProjectMarkers.
    if (p == nullptr || idx < 0 || p->EnumerationGaps().count(idx) != 0) return 0;
    int entry = idx;
    // Turns the caller's index into a position in Markers() by taking off the gaps below it. With
    // gaps at 1 and 3, index 2 reads entry 1 and index 4 reads entry 2.
    for (int gap : p->EnumerationGaps())
      if (gap < idx) --entry;
    if (entry >= static_cast<int>(p->Markers().size())) return 0;
    const FakeMarker& m = p->Markers()[static_cast<std::size_t>(entry)];
    // The name is copied into the host so that the pointer handed out does not depend on the
    // marker list; the next successful call overwrites it.
    h->enumName_ = m.name;
    Put(isRegionOut, m.isRegion);
    Put(posOut, m.position);
    Put(regionEndOut, m.isRegion ? m.regionEnd : 0.0);
    Put(nameOut, h->enumName_.c_str());
    Put(numberOut, m.number);
    Put(colorOut, m.color);
    // Based on the caller's index, not on the entry, so it can be passed straight back as the next
    // index with gaps counted in. It is also nonzero for index 0, which keeps success apart from
    // the 0 for failure.
    return idx + 1;
  }

  // --- Transport ---

  static void SetEditCurPos(double time, bool moveView, bool seekPlay) {
    FakeHost* h =
        Host("SetEditCurPos", [&] { return Args(NumberText(time), Flag(moveView), Flag(seekPlay)); });
    // A null host gives a null transport, so h is valid wherever SmoothSeekLanding() is called.
    // The landing is worked out only for a seek that moves playback; moveView is recorded but has
    // no other effect.
    if (Transport* t = TransportOf(h))
      t->SetEditCursor(time, seekPlay, seekPlay ? h->SmoothSeekLanding() : std::nullopt);
  }

  static void OnPlayButton() {
    if (Transport* t = TransportOf(Host("OnPlayButton"))) t->Play();
  }

  static void OnStopButton() {
    if (Transport* t = TransportOf(Host("OnStopButton"))) t->Stop();
  }

  static void GetSet_LoopTimeRange(bool isSet, bool isLoop, double* start, double* end, bool allowAutoSeek) {
    Transport* t = TransportOf(Host("GetSet_LoopTimeRange", [&] {
      std::string args = Args(Flag(isSet), Flag(isLoop));
      // When reading, start and end are outputs whose contents mean nothing yet, so their values
      // are recorded only for a set. Setting 2.5 to 4.5 as a loop without auto seek is recorded as
      // "1,1,2.5,4.5,0".
      if (isSet && start != nullptr && end != nullptr)
        args = Args(args, NumberText(*start), NumberText(*end));
      return Args(args, Flag(allowAutoSeek));
    }));
    if (t == nullptr) return;
    if (isSet) {
      // isLoop does not choose between two ranges, as the selection and the loop are one here. A
      // set that lacks either pointer changes nothing.
      if (start != nullptr && end != nullptr) t->SetSelection(*start, *end);
      return;
    }
    Put(start, t->SelectionStart());
    Put(end, t->SelectionEnd());
  }

  static double GetPlayPosition() {
    Transport* t = TransportOf(Host("GetPlayPosition"));
    return t != nullptr ? t->PlayPosition() : 0.0;
  }

  static int GetPlayState() {
    Transport* t = TransportOf(Host("GetPlayState"));
    return t != nullptr ? t->StateBits() : 0;
  }

  static void Main_OnCommand(int command, int flag) {
    // RunCommand asks the action hooks first, so a module that calls this from its own hook can be
    // entered again before the call returns. The flag is only recorded.
    if (FakeHost* h = Host("Main_OnCommand", [&] { return Args(NumberText(command), NumberText(flag)); }))
      h->RunCommand(command);
  }

  static int GetToggleCommandState(int command) {
    FakeHost* h = Host("GetToggleCommandState", [&] { return NumberText(command); });
    Transport* t = TransportOf(h);
    if (t == nullptr) return -1;
    if (command == kRepeatCommand) return t->Repeat() ? 1 : 0;
    // Only bit 0 is the on/off state: the starting value 4 reads as off, and 5 reads as on.
    // Commands without a toggle state here answer -1 below.
    if (command == kMetronomeCommand) return (h->config_["projmetroen"].value & 1) != 0 ? 1 : 0;
    return -1;
  }

  static double Master_GetPlayRate(ReaProject* proj) {
    FakeHost* h = Host("Master_GetPlayRate");
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    // With no such project the answer is normal speed, not 0, so a caller that multiplies or
    // divides by the rate still gets a usable number.
    return p != nullptr ? p->transport.Rate() : 1.0;
  }

  static void CSurf_OnPlayRateChange(double rate) {
    if (Transport* t = TransportOf(Host("CSurf_OnPlayRateChange", [&] { return NumberText(rate); })))
      t->SetRate(rate);
  }

  // --- Extension state, console, dirty flag ---

  static int GetProjExtState(ReaProject* proj, const char* section, const char* key, char* valueOut,
                             int valueOutSize) {
    FakeHost* h = Host("GetProjExtState", [&] { return Args(Text(section), Text(key)); });
    // Emptied before any check, so each early return leaves the caller a terminated empty string
    // instead of old buffer contents.
    CopyOut("", valueOut, valueOutSize);
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    if (p == nullptr || section == nullptr || key == nullptr) return 0;
    const std::optional<std::string> value = p->ExtStateValue(section, key);
    if (!value) return 0;
    CopyOut(*value, valueOut, valueOutSize);
    // The full length is returned even when the copy was cut short: a 10-byte value read into a
    // 4-byte buffer gives 3 bytes of text and returns 10, which tells the caller that its buffer
    // was too small.
    return static_cast<int>(value->size());
  }

  static int SetProjExtState(ReaProject* proj, const char* section, const char* key, const char* value) {
    FakeHost* h = Host("SetProjExtState", [&] { return Args(Text(section), Text(key), Text(value)); });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    if (p == nullptr || section == nullptr || section[0] == '\0') return 0;
    if (key == nullptr || key[0] == '\0') {
      // This goes to the map directly, so it has to apply the upper-case form in which sections
      // are stored; otherwise a section given in lower case would not be found.
      p->extState.erase(UpperAscii(section));  // no key: the whole section goes
      return 0;
    }
    // A null value becomes an empty one, which SetExtState treats as removal of the key; the
    // result is then 0.
    const std::string stored = value != nullptr ? value : "";
    p->SetExtState(section, key, stored);
    // The module ignores the result. Adding up the whole section here, on every call, made each
    // save of a long setlist cost the square of its length in this host alone.
    return static_cast<int>(stored.size());
  }

  static void ShowConsoleMsg(const char* text) {
    FakeHost* h = Host("ShowConsoleMsg", [&] { return Text(text); });
    if (h != nullptr && text != nullptr) h->console_ += text;
  }

  static void MarkProjectDirty(ReaProject* proj) {
    FakeHost* h = Host("MarkProjectDirty");
    if (FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr) p->dirty = true;
  }

  // --- Tempo map ---

  static double TimeMap_GetDividedBpmAtTime(double time) {
    FakeHost* h = Host("TimeMap_GetDividedBpmAtTime", [&] { return NumberText(time); });
    // This function takes no project argument, so it asks for the current one by passing null.
    FakeProject* p = h != nullptr ? h->FindProject(nullptr) : nullptr;
    return p != nullptr ? p->tempo.DividedBpmAt(time) : 0.0;
  }

  static void TimeMap_GetTimeSigAtTime(ReaProject* proj, double time, int* numOut, int* denomOut,
                                       double* tempoOut) {
    FakeHost* h = Host("TimeMap_GetTimeSigAtTime", [&] { return NumberText(time); });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    // Without a project the outputs are still written, from a default TimeSignatureAt, so the
    // caller's variables do not keep old values.
    const TimeSignatureAt sig = p != nullptr ? p->tempo.SignatureAt(time) : TimeSignatureAt{};
    Put(numOut, sig.numerator);
    Put(denomOut, sig.denominator);
    Put(tempoOut, sig.bpm);
  }

  static double TimeMap2_timeToBeats(ReaProject* proj, double time, int* measuresOut, int* beatsPerMeasureOut,
                                     double* fullBeatsOut, int* denomOut) {
    FakeHost* h = Host("TimeMap2_timeToBeats", [&] { return NumberText(time); });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    const BeatPosition b = p != nullptr ? p->tempo.TimeToBeats(time) : BeatPosition{};
    Put(measuresOut, b.measure);
    Put(beatsPerMeasureOut, b.beatsPerMeasure);
    Put(fullBeatsOut, b.fullBeats);
    Put(denomOut, b.denominator);
    return b.beatInMeasure;
  }

  static double TimeMap2_beatsToTime(ReaProject* proj, double fullBeats, const int* measuresIn) {
    FakeHost* h = Host("TimeMap2_beatsToTime", [&] {
      return measuresIn != nullptr ? Args(NumberText(fullBeats), NumberText(*measuresIn))
                                   : NumberText(fullBeats);
    });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    if (p == nullptr) return 0.0;
    // The measure pointer changes what fullBeats means: with it, beats within that measure;
    // without it, the running beat count that TimeMap2_timeToBeats gives through fullBeatsOut.
    return measuresIn != nullptr ? p->tempo.MeasureToTime(*measuresIn, fullBeats)
                                 : p->tempo.BeatsToTime(fullBeats);
  }

  // --- Configuration ---

  static void* get_config_var(const char* name, int* sizeOut) {
    FakeHost* h = Host("get_config_var", [&] { return Text(name); });
    Put(sizeOut, 0);
    if (h == nullptr || name == nullptr) return nullptr;
    auto found = h->config_.find(name);
    if (found == h->config_.end()) return nullptr;
    Put(sizeOut, found->second.size);
    // Gives the address of the stored value itself, so a write through it changes the host's
    // setting with no further call. A std::map does not move its elements, so the address holds
    // until the variable is removed. The size is whatever SetConfigVarSize set, while the storage
    // stays one int.
    return &found->second.value;
  }

  // --- Tracks ---

  static int CountTracks(ReaProject* proj) {
    FakeHost* h = Host("CountTracks");
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    return p != nullptr ? p->TrackCount() : 0;
  }

  static MediaTrack* GetTrack(ReaProject* proj, int index) {
    FakeHost* h = Host("GetTrack", [&] { return NumberText(index); });
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    return p != nullptr ? p->TrackHandle(index) : nullptr;
  }

  // Turns a handle into a track, noting a fault under the caller's name when the handle is
  // unknown. Callers pass a null result on or return early, so one bad handle gives one fault
  // line. With no host there is nowhere to note it.
  static FakeTrack* KnownTrack(FakeHost* h, MediaTrack* track, const char* caller) {
    if (h == nullptr) return nullptr;
    FakeTrack* t = h->TrackFromHandle(track);
    if (t == nullptr) h->Fault(std::string(caller) + ": not a track of this host");
    return t;
  }

  // Reads (newValue null) or sets one track parameter; gives the address of its value.
  static void* TrackInfo(FakeTrack* t, const char* param, void* newValue) {
    if (t == nullptr || param == nullptr) return nullptr;
    const auto is = [param](const char* name) { return std::strcmp(param, name) == 0; };
    // newValue is untyped and must point to at least as many bytes as the field holds: a bool
    // here, an int for solo and folder depth. The address returned is the live field, so a write
    // through it changes the track as well.
    if (is("B_MUTE")) {
      if (newValue != nullptr) std::memcpy(&t->mute, newValue, sizeof t->mute);
      return &t->mute;
    }
    if (is("I_SOLO")) {
      if (newValue != nullptr) std::memcpy(&t->solo, newValue, sizeof t->solo);
      return &t->solo;
    }
    if (is("I_FOLDERDEPTH")) {
      if (newValue != nullptr) std::memcpy(&t->folderDepth, newValue, sizeof t->folderDepth);
      return &t->folderDepth;
    }
    if (is("P_NAME")) {
      // Unlike the other parameters, the name is passed as the text itself, not as a pointer to a
      // value. The address returned below goes stale once the name is changed.
      if (newValue != nullptr) t->name = static_cast<const char*>(newValue);
      return &t->name[0];
    }
    return nullptr;
  }

  static void* GetSetMediaTrackInfo(MediaTrack* track, const char* param, void* newValue) {
    FakeHost* h =
        Host("GetSetMediaTrackInfo", [&] { return Args(Text(param), newValue != nullptr ? "set" : "get"); });
    return TrackInfo(KnownTrack(h, track, "GetSetMediaTrackInfo"), param, newValue);
  }

  static void* GetMediaTrackInfo(MediaTrack* track, const char* param) {
    FakeHost* h = Host("GetMediaTrackInfo", [&] { return Text(param); });
    return TrackInfo(KnownTrack(h, track, "GetMediaTrackInfo"), param, nullptr);
  }

  static bool GetSetMediaTrackInfo_String(MediaTrack* track, const char* param, char* buffer, bool set) {
    FakeHost* h = Host("GetSetMediaTrackInfo_String", [&] { return Args(Text(param), set ? "set" : "get"); });
    FakeTrack* t = KnownTrack(h, track, "GetSetMediaTrackInfo_String");
    if (t == nullptr || param == nullptr || buffer == nullptr || std::strcmp(param, "P_NAME") != 0)
      return false;
    // Setting reads the buffer up to its terminator; reading writes at most 512 bytes, so a
    // 600-byte name arrives as 511 bytes and the terminator.
    if (set)
      t->name = buffer;
    else
      CopyOut(t->name, buffer, static_cast<int>(kNameBufferBytes));
    return true;
  }

  static MediaTrack* GetMasterTrack(ReaProject* proj) {
    FakeHost* h = Host("GetMasterTrack");
    FakeProject* p = h != nullptr ? h->FindProject(proj) : nullptr;
    return p != nullptr ? p->MasterHandle() : nullptr;
  }

  static int GetMasterMuteSoloFlags() {
    FakeHost* h = Host("GetMasterMuteSoloFlags");
    FakeProject* p = h != nullptr ? h->FindProject(nullptr) : nullptr;
    if (p == nullptr) return 0;
    // Bit 0 is mute and bit 1 is solo, so a master with both gives 3. Solo is a number, and any
    // nonzero value counts.
    return (p->Master().mute ? 1 : 0) | (p->Master().solo != 0 ? 2 : 0);
  }

  // --- Late functions ---

  static ReaProject* EnumProjects(int index, char* pathOut, int pathOutSize) {
    FakeHost* h = Host("EnumProjects", [&] { return NumberText(index); });
    CopyOut("", pathOut, pathOutSize);
    if (h == nullptr) return nullptr;
    ReaProject* handle = index == -1 ? h->current_ : h->ProjectAt(index);
    // FindProject takes null to mean the current project, so a null handle has to be caught first;
    // otherwise an index with no tab would answer with the current project's path.
    FakeProject* p = handle != nullptr ? h->FindProject(handle) : nullptr;
    if (p == nullptr) return nullptr;
    CopyOut(p->path, pathOut, pathOutSize);
    return handle;
  }

  static bool AddExtensionsMainMenu() { return Host("AddExtensionsMainMenu") != nullptr; }
};

namespace {

struct ServedFunction {
  const char* name;
  void* fn;
};

// Every host function the module binds, each checked against the module's own declaration.
#define GIGBOLT_SERVE(name, ret, params) \
  {#name, reinterpret_cast<void*>(static_cast<ret(*) params>(&FakeHost::Served::name))},

}  // namespace

void* FakeHost::GetFuncEntry(const char* name) {
  // The table is built once, on the first lookup. It sits inside a member function because Served
  // is private to FakeHost and cannot be named from the namespace outside.
  static const ServedFunction kServed[] = {GIGBOLT_HOST_ALL(GIGBOLT_SERVE)};
  FakeHost* h = Current();
  if (h == nullptr || name == nullptr) return nullptr;
  // Noted before any decision, so Lookups() also lists names that are then refused. Omission is
  // checked before overrides: a name that is both omitted and overridden gives null.
  h->lookups_.push_back(name);
  if (h->omitted_.count(name) != 0) return nullptr;
  auto overridden = h->overrides_.find(name);
  if (overridden != h->overrides_.end()) return overridden->second;
  for (const ServedFunction& f : kServed)
    if (std::strcmp(f.name, name) == 0) return f.fn;
  return nullptr;
}

#undef GIGBOLT_SERVE

// The registration record holds a plain function pointer, so this static function finds the host
// through Current() and passes the work to RegisterKey. With no host alive it answers 0, the same
// as a refused registration.
int FakeHost::RegisterEntry(const char* key, void* info) {
  FakeHost* h = Current();
  if (h == nullptr) return 0;
  h->Sync();
  return h->RegisterKey(key, info);
}

}  // namespace standin
