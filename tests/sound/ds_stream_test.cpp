// The music stream: the first fill, the feeder's refills as the test moves the play cursor,
// loops, endings, and stopping or replacing music while the feeder works.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kezlib/CKezStreamReader.h"
#include "kezlib/KezArcStream.h"
#include "kezlib/dx/CKezDS.h"
#include "sound/SoundFixture.h"

namespace {

using soundtest::kDeviceFormat;
using soundtest::Pcm16;

using Clock = std::chrono::steady_clock;
// An upper limit for waits that normally end much sooner. It decides how long a failing test
// takes, not how long a passing one does.
constexpr auto kPatience = std::chrono::seconds(10);

// What a scripted stream holds and what happened to it, shared by the test and its reader.
struct Script {
    explicit Script(std::string tag, std::vector<uint8_t> bytes, WAVEFORMATEX f = kDeviceFormat)
        : name(std::move(tag)), format(f), data(std::move(bytes)) {}

    const std::string name;
    const WAVEFORMATEX format;
    std::vector<uint8_t> data;
    bool emptyAfterRewind = false;  // a stream that has nothing left once it loops
    int blockAtRead = 0;            // this read (counting from 1) waits for Release

    // Observed, under the mutex.
    std::mutex mutex;
    // The test and the reader both wait on this one variable for different conditions, so changes
    // are announced with notify_all.
    std::condition_variable changed;
    int reads = 0;
    int rewinds = 0;
    uint64_t delivered = 0;
    bool blocked = false;
    bool released = false;
    // It keeps the value that means no thread until a reader is closed.
    std::thread::id closedOn;

    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        // The flag stays set, so a release that comes before the reader begins to wait is not
        // lost.
        released = true;
        changed.notify_all();
    }
    template <typename Pred>
    bool WaitUntil(Pred pred) {
        // The condition runs with the mutex held, so it may read the fields directly but must not
        // lock the mutex again. The result is false if the time runs out first.
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kPatience, pred);
    }
};

// Opens, closes and deletions of every reader of one player, in order.
struct SharedLog {
    // The log has its own mutex because it orders events across readers, while a script's mutex
    // covers a single script.
    std::mutex mutex;
    std::vector<std::string> lines;
};

class ScriptedReader : public CKezStreamReader {
public:
    ScriptedReader(std::shared_ptr<Script> script, std::shared_ptr<SharedLog> log)
        : script_(std::move(script)), log_(std::move(log)) {}
    // The line "gone" tells the deletion of a reader from its closing. The two can lie far apart,
    // because the player may keep a closed reader until the next music starts.
    ~ScriptedReader() override { Log("gone"); }

    int Open(const char*) override {
        Log("open");
        return 1;
    }
    void Close() override {
        {
            // The inner block gives up the script's mutex before Log takes the other one, so no
            // thread holds both and they cannot deadlock.
            std::lock_guard<std::mutex> lock(script_->mutex);
            script_->closedOn = std::this_thread::get_id();
        }
        Log("close");
    }
    uint32_t Read(void* buffer, uint32_t n) override {
        // The mutex is held for the whole read, except while a blocked read waits for Release.
        // That wait frees it, so that the test can see "blocked" and set "released".
        std::unique_lock<std::mutex> lock(script_->mutex);
        int read = ++script_->reads;
        if (read == script_->blockAtRead) {
            script_->blocked = true;
            script_->changed.notify_all();
            script_->changed.wait(lock, [&] { return script_->released; });
        }
        // At the end of the data fewer bytes than asked are returned, and then 0. The position
        // cannot pass the size, because Rewind resets it whenever it clears the data.
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(n, script_->data.size() - position_));
        if (count) std::memcpy(buffer, script_->data.data() + position_, count);
        position_ += count;
        script_->delivered += count;
        script_->changed.notify_all();
        return count;
    }
    // The rewind is counted and emptyAfterRewind is applied here, so the stream delivers its data
    // once and then returns 0 from every later read.
    int Rewind() override {
        std::lock_guard<std::mutex> lock(script_->mutex);
        ++script_->rewinds;
        if (script_->emptyAfterRewind) script_->data.clear();
        position_ = 0;
        return 1;
    }
    int Seek(uint32_t) override { return 0; }
    WAVEFORMATEX* GetFormat(WAVEFORMATEX* format) override {
        if (format) *format = script_->format;
        return format;
    }

private:
    void Log(const char* what) {
        std::lock_guard<std::mutex> lock(log_->mutex);
        log_->lines.push_back(script_->name + " " + what);
    }

    std::shared_ptr<Script> script_;
    std::shared_ptr<SharedLog> log_;
    size_t position_ = 0;
};

// A player whose streams come from scripts, in the order they were queued.
class ScriptedPlayer : public CKezDS {
public:
    ScriptedPlayer() : CKezDS(4) {}
    void Queue(std::shared_ptr<Script> script) { queued_.push_back(std::move(script)); }
    std::vector<std::string> kinds;
    // Shared with the readers, so that a reader which outlives the player can still write its last
    // line.
    std::shared_ptr<SharedLog> log = std::make_shared<SharedLog>();

protected:
    std::unique_ptr<CKezStreamReader> MakeStreamReader(const char* kind) override {
        // The kind is noted before the queue is looked at, so it is recorded even when no script
        // is left and null is returned. A test must therefore queue a script before each
        // PlayStream that should succeed.
        kinds.push_back(kind);
        if (queued_.empty()) return nullptr;
        auto reader = std::make_unique<ScriptedReader>(queued_.front(), log);
        queued_.pop_front();
        return reader;
    }

private:
    std::deque<std::shared_ptr<Script>> queued_;
};

// Stereo frames counting from `first`: left first + i, right -(first + i).
std::vector<uint8_t> Counter(int frames, int first = 1) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(first + i));
        // The negated right channel takes part in the fill, but the tests compare the left one.
        samples.push_back(static_cast<int16_t>(-(first + i)));
    }
    return Pcm16(samples);
}

std::vector<int16_t> Count(int from, int to) {
    std::vector<int16_t> v;
    for (int i = from; i <= to; ++i) v.push_back(static_cast<int16_t>(i));
    return v;
}

// A ring of 16 frames of the device format: halves of 8 frames, 32 bytes.
struct MusicStream : soundtest::SoundTest {
    void SetUp() override {
        soundtest::SoundTest::SetUp();
        ASSERT_EQ(ds.Init(nullptr, kDeviceFormat), 1);
        // 64 bytes at 4 bytes a frame make the 16 frames. The ring is this small so that a few
        // mixed frames are enough to reach the next refill.
        ASSERT_EQ(ds.CreateStreamBuffer(kDeviceFormat, 64), 1);
    }
    std::shared_ptr<Script> Queue(const std::string& name, std::vector<uint8_t> data,
                                  WAVEFORMATEX format = kDeviceFormat) {
        // The script is shared with the player's queue, so the test can go on watching it after a
        // reader has taken it over.
        auto script = std::make_shared<Script>(name, std::move(data), format);
        ds.Queue(script);
        return script;
    }
    std::vector<int16_t> Left(uint32_t frames) {
        // Mixing is what moves the play cursor and so wakes the feeder. Before playing into a half
        // that should hold new data, a test must wait for its refill, or it may hear the old
        // contents.
        std::vector<int16_t> out = soundtest::Mix(*ds.GetMixer(), frames), left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        return left;
    }
    uint32_t StreamStatus() {
        uint32_t status = 0;
        EXPECT_EQ(ds.GetMixer()->GetStatus(ds.GetStreamVoice(), &status), plat::AudioResult::Ok);
        return status;
    }
    // The count belongs to the buffer and not to the stream. It runs on when the next music uses
    // the same buffer and starts afresh when another format brings a new one.
    uint32_t Writes() {
        uint32_t n = 0;
        EXPECT_EQ(ds.GetMixer()->GetWriteCount(ds.GetStreamVoice(), &n), plat::AudioResult::Ok);
        return n;
    }
    // Refills end on the feeder's thread a moment after their reads: waits until n fills of the
    // current buffer have reached it.
    bool WaitWrites(uint32_t n) {
        // The count is polled every millisecond until the deadline, since the end of a write is
        // not announced on the script's condition variable.
        for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
            if (Writes() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::vector<std::string> Log() {
        // The lines are copied under the lock because the feeder's thread may be adding one.
        std::lock_guard<std::mutex> lock(ds.log->mutex);
        return ds.log->lines;
    }
    bool WaitReported(const std::string& text) {
        for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
            if (Reported(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    ScriptedPlayer ds;
};

TEST_F(MusicStream, FirstFillThenTheFeederRefillsTheHalfThatHasPlayed) {
    // 64 frames are more than this test consumes, so neither the end of the data nor a loop comes
    // into it.
    auto a = Queue("A", Counter(64));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    EXPECT_EQ(ds.kinds, std::vector<std::string>{"bgm"});
    EXPECT_TRUE(ds.IsStreamFeeding());
    EXPECT_EQ(StreamStatus(), plat::kVoicePlaying | plat::kVoiceLooping);
    // Starting on offset 0 counts as reaching it: the second half is filled right after the first.
    ASSERT_TRUE(WaitWrites(2));
    EXPECT_EQ(Left(8), Count(1, 8));
    // Playing frames 1 to 8 brought the cursor to the middle. The third write puts 17 to 24 into
    // the first half while 9 to 16 still wait in the second.
    ASSERT_TRUE(WaitWrites(3));  // the middle was reached: the first half again
    EXPECT_EQ(Left(8), Count(9, 16));
    ASSERT_TRUE(WaitWrites(4));  // the end: the second half
    EXPECT_EQ(Left(8), Count(17, 24));
    ASSERT_TRUE(WaitWrites(5));
    EXPECT_EQ(Left(8), Count(25, 32));

    EXPECT_EQ(ds.StopStream(), 1);
    EXPECT_FALSE(ds.IsStreamFeeding());
    EXPECT_EQ(StreamStatus(), 0u);
    EXPECT_NE(a->closedOn, std::thread::id());
    EXPECT_NE(a->closedOn, std::this_thread::get_id()) << "the feeder closes its reader";
    // There is no "gone" yet: stopping closes the reader but does not delete it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A open", "A close"}));
    EXPECT_EQ(Left(4), std::vector<int16_t>(4, 0));
}

TEST_F(MusicStream, ALoopingStreamShorterThanHalfIsReadSeveralTimesPerRefill) {
    // Three frames are 12 bytes and a half of the ring takes 32, so one refill passes the end of
    // the data two or three times.
    auto a = Queue("A", Counter(3));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(WaitWrites(2));
    {
        std::lock_guard<std::mutex> lock(a->mutex);
        // 12 + 12 + 8 bytes, then 4 + 12 + 12 + 4: each short read is followed by a rewind.
        EXPECT_EQ(a->reads, 7);
        EXPECT_EQ(a->rewinds, 5);
    }
    std::vector<int16_t> expected;
    for (int i = 0; i < 24; ++i) expected.push_back(static_cast<int16_t>(1 + i % 3));
    std::vector<int16_t> played = Left(8);
    ASSERT_TRUE(WaitWrites(3));
    // The 16 frames are the second half and the refilled first half. The third write covers them,
    // so there is no need to wait for a fourth.
    std::vector<int16_t> more = Left(16);
    played.insert(played.end(), more.begin(), more.end());
    EXPECT_EQ(played, expected) << "the loop has no seam, within a refill or across refills";
}

TEST_F(MusicStream, AnEmptyLoopingStreamFailsTheStartAfter102Reads) {
    auto a = Queue("A", {});
    EXPECT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 0);
    EXPECT_FALSE(ds.IsStreamFeeding());
    EXPECT_EQ(StreamStatus(), 0u);
    // The first read finds nothing, and each of the 101 rewinds is followed by one more try. The
    // limit keeps an empty looping stream from holding the caller forever.
    EXPECT_EQ(a->reads, 102);
    EXPECT_EQ(a->rewinds, 101);
    EXPECT_EQ(Log(), (std::vector<std::string>{"A open", "A close"}));
}

TEST_F(MusicStream, AStreamThatRunsDryLeavesTheBufferReplayingWhatItHeld) {
    // 16 frames fill both halves exactly, one read each, so the first refill during play is the
    // one that finds the stream at its end.
    auto a = Queue("A", Counter(16));
    a->emptyAfterRewind = true;
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(WaitWrites(2));
    EXPECT_EQ(Left(8), Count(1, 8));
    // The refill of the first half finds nothing, rewinds and tries again, and gives up.
    ASSERT_TRUE(a->WaitUntil([&] { return a->reads == 2 + 102; }));
    EXPECT_EQ(Left(8), Count(9, 16));
    // The failed refill wrote nothing, so the first half still holds frames 1 to 8 and the looping
    // buffer plays them again.
    EXPECT_EQ(Left(8), Count(1, 8));
    EXPECT_EQ(StreamStatus(), plat::kVoicePlaying | plat::kVoiceLooping);
}

TEST_F(MusicStream, AStreamPlayedOnceEndsInSilenceAndKeepsPlaying) {
    auto a = Queue("A", Counter(5));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 0), 1);
    // The first fill reads 20 bytes and then nothing; each refill after it reads nothing.
    ASSERT_TRUE(WaitWrites(2));
    // The first fill takes two reads, 20 bytes and then 0, and the second half takes one that
    // returns 0. This is checked before any mixing, because moving the cursor would cause further
    // reads.
    EXPECT_TRUE(a->WaitUntil([&] { return a->reads == 3; }));
    // Five frames fill 20 of the half's 32 bytes, and the other 12 are written as silence.
    EXPECT_EQ(Left(8), (std::vector<int16_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    ASSERT_TRUE(WaitWrites(3));
    EXPECT_EQ(Left(16), std::vector<int16_t>(16, 0));
    // The end of the music does not stop the voice, which goes on looping over silent halves until
    // StopStream.
    EXPECT_EQ(StreamStatus(), plat::kVoicePlaying | plat::kVoiceLooping);
    EXPECT_TRUE(a->WaitUntil([&] { return a->rewinds == 0; })) << "played once, never rewound";

    // Eight-bit silence is 0x80: it plays as 0, where a zero byte would be full negative scale.
    plat::VoiceId before = ds.GetStreamVoice();
    Queue("B", {0x90, 0x90, 0x90}, plat::PcmWaveFormat(22050, 1, 8));
    ASSERT_EQ(ds.PlayStream(nullptr, "b.bgm", 0), 1);
    EXPECT_NE(ds.GetStreamVoice(), before) << "another format needs another buffer";
    // The three bytes are 16 above the centre, 16 * 256 = 4096. The zeros after them come from the
    // 0x80 padding.
    EXPECT_EQ(Left(6), (std::vector<int16_t>{4096, 4096, 4096, 0, 0, 0}));
}

TEST_F(MusicStream, ASecondPlayWaitsForTheFeederToCloseTheFirstReader) {
    auto a = Queue("A", Counter(64));
    // Read 1 is the first fill, made within PlayStream itself, so blocking read 2 holds the feeder
    // and not the test.
    a->blockAtRead = 2;  // the feeder's first refill
    auto b = Queue("B", Counter(64, 1001));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(a->WaitUntil([&] { return a->blocked; }));
    // The next PlayStream waits for the feeder and blocks this thread, so another one has to
    // release the read.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        a->Release();
    });
    EXPECT_EQ(ds.PlayStream(nullptr, "b.bgm", 1), 1);
    later.join();
    // A is closed and deleted before B is opened, so the two readers are not in use at the same
    // time.
    EXPECT_EQ(Log(), (std::vector<std::string>{"A open", "A close", "A gone", "B open"}));
    // A's refill, B's first fill, B's refill after its start.
    ASSERT_TRUE(WaitWrites(4));
    EXPECT_EQ(Left(16), Count(1001, 1016)) << "one feeder, on the new stream";
    EXPECT_EQ(ds.StopStream(), 1);
}

TEST_F(MusicStream, AFeederThatNeverEndsDoesNotHangTheStop) {
    auto a = Queue("A", Counter(64));
    // This time the read is not released until after the stop has been tried, so the feeder cannot
    // end by itself.
    a->blockAtRead = 2;
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(a->WaitUntil([&] { return a->blocked; }));
    auto start = Clock::now();
    // The stop waits a limited time, reports the thread and returns 0 instead of ending it by
    // force.
    EXPECT_EQ(ds.StopStream(), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(Reported("ストリーミング用 スレッドが終了しない"));
    EXPECT_TRUE(ds.IsStreamFeeding()) << "its reader is still in use, so it is not replaced";

    a->Release();
    // Once the read returns, the same call succeeds and the player can take new music again.
    EXPECT_EQ(ds.StopStream(), 1);
    Queue("B", Counter(64, 1001));
    EXPECT_EQ(ds.PlayStream(nullptr, "b.bgm", 1), 1);
    EXPECT_EQ(Left(2), Count(1001, 1002));
}

TEST_F(MusicStream, ShutdownLeavesAStuckFeederWhatItNeeds) {
    auto a = Queue("A", Counter(64));
    a->blockAtRead = 2;
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(a->WaitUntil([&] { return a->blocked; }));
    // The player is shut down while the feeder is inside Read. The feeder must hold its own share
    // of the reader and the state it still touches, because the player lets go of both here.
    ds.Uninit();
    EXPECT_EQ(ds.GetMixer(), nullptr);
    std::weak_ptr<Script> watch = a;
    a->Release();
    // The abandoned feeder finishes its refill, ends, and lets go of the reader.
    bool gone = false;
    for (auto until = Clock::now() + kPatience; !gone && Clock::now() < until;) {
        std::vector<std::string> log = Log();
        // "gone" is the last thing a reader logs, so seeing it at the end means that the thread
        // has given up its last share of the reader.
        gone = !log.empty() && log.back() == "A gone";
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gone);
}

TEST_F(MusicStream, OnlyAnotherFormatMakesANewBuffer) {
    // This is the buffer of the fixture, in the device's format. A has the same format, so it must
    // play on the same voice.
    plat::VoiceId first = ds.GetStreamVoice();
    Queue("A", Counter(64));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    EXPECT_EQ(ds.GetStreamVoice(), first);

    Queue("B", Counter(64), plat::PcmWaveFormat(44100, 2, 16));
    ASSERT_EQ(ds.PlayStream(nullptr, "b.bgm", 1), 1);
    plat::VoiceId second = ds.GetStreamVoice();
    EXPECT_NE(second, first);

    // A format the device cannot play fails the music but keeps the buffer for the next one.
    WAVEFORMATEX broken = kDeviceFormat;
    // A format with no channels makes the new buffer fail. The old one may be given up only after
    // its replacement exists, which the voice check below confirms.
    broken.channels = 0;
    Queue("C", Counter(64), broken);
    EXPECT_EQ(ds.PlayStream(nullptr, "c.bgm", 1), 0);
    EXPECT_TRUE(
        Reported("ERROR[CreateSoundBuffer "
                 "(Streaming)]:指定されたwaveはサポートされない。"));
    EXPECT_EQ(ds.GetStreamVoice(), second);
    Queue("D", Counter(64, 501), plat::PcmWaveFormat(44100, 2, 16));
    ASSERT_EQ(ds.PlayStream(nullptr, "d.bgm", 1), 1);
    // The ratio 44100 / 22050 is 2, so the play position moves on two frames for each one mixed:
    // 501, 503, 505, 507.
    EXPECT_EQ(Left(4), (std::vector<int16_t>{501, 503, 505, 507}))
        << "44100 Hz played at 22050 takes every other frame";
}

TEST_F(MusicStream, TheKindIsTheTextAfterTheFirstDot) {
    for (const char* name : {"music.final.bgm", "Game1.BGM", "x.wav"}) {
        Queue("A", Counter(64));
        // The result does not matter here; the test is after the kind that PlayStream passes on,
        // whose case is kept as written.
        ds.PlayStream(nullptr, name, 1);
    }
    EXPECT_EQ(ds.kinds, (std::vector<std::string>{"final.bgm", "BGM", "wav"}));
    EXPECT_EQ(ds.PlayStream(nullptr, "nodot", 1), 0);
    EXPECT_EQ(ds.PlayStream(nullptr, nullptr, 1), 0);
    // A name without a dot and a null name are refused before a reader is asked for, so no kind is
    // added.
    EXPECT_EQ(ds.kinds.size(), 3u);
}

TEST_F(MusicStream, ALostBufferIsRestoredBeforeTheMusicStarts) {
    // The buffer is lost before any data is in it, so PlayStream has to restore it ahead of the
    // first fill.
    ds.GetMixer()->MarkAllLost();
    Queue("A", Counter(64));
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    EXPECT_EQ(Left(2), Count(1, 2));
}

TEST_F(MusicStream, AFailedLockWritesNothing) {
    auto a = Queue("A", Counter(64));
    // Read 1 fills the first half, read 2 the second, and read 3 is the first refill caused by
    // playing.
    a->blockAtRead = 3;  // the refill after the middle is reached
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    ASSERT_TRUE(WaitWrites(2));
    EXPECT_EQ(Left(8), Count(1, 8));
    ASSERT_TRUE(a->WaitUntil([&] { return a->blocked; }));
    // The loss comes while the data is being read, so the read still succeeds and it is the Lock
    // after it that fails.
    ds.GetMixer()->MarkAllLost();
    a->Release();
    ASSERT_TRUE(
        WaitReported("ERROR[Lock]:"
                     "バッファメモリが失われたため、リストアしなければならない。"));
    plat::AudioMixer& mixer = *ds.GetMixer();
    // The test restores the voice by hand, rewinds it and starts it again. Had the failed refill
    // been written, the first half would now give 17 to 24 and not 1 to 8.
    mixer.Restore(ds.GetStreamVoice());
    mixer.Rewind(ds.GetStreamVoice());
    mixer.Play(ds.GetStreamVoice(), true);
    EXPECT_EQ(Left(8), Count(1, 8)) << "the first half still holds what it held";
    EXPECT_EQ(ds.StopStream(), 1);
}

TEST_F(MusicStream, StreamVolume) {
    Queue("A", Counter(64, 1000));
    ASSERT_EQ(ds.SetStreamVolume(0.0f), 1);
    ASSERT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 1);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(ds.SetStreamVolume(1.0f), 1);
    // The two silent frames were still consumed, so the sound comes in at 1002 and not at 1000.
    EXPECT_EQ(Left(2), Count(1002, 1003));
    // Music in another format gets a buffer of its own, at the volume that was set.
    ASSERT_EQ(ds.SetStreamVolume(0.0f), 1);
    Queue("B", Counter(64, 1000), plat::PcmWaveFormat(11025, 2, 16));
    ASSERT_EQ(ds.PlayStream(nullptr, "b.bgm", 1), 1);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{0, 0}));
    ds.ReleaseStream();
    // Without a buffer there is nothing to set the volume on, so the call fails like the play
    // after it.
    EXPECT_EQ(ds.SetStreamVolume(1.0f), 0);
    EXPECT_EQ(ds.PlayStream(nullptr, "a.bgm", 1), 0) << "no buffer, no music";
}

// The player's own readers, chosen by kind, from a disk file and from the music archive.
using RealStreams = soundtest::SoundTest;

TEST_F(RealStreams, TheKindChoosesTheReader) {
    CKezDS ds(1);
    ASSERT_EQ(ds.Init(nullptr, kDeviceFormat), 1);
    ASSERT_EQ(ds.CreateStreamBuffer(kDeviceFormat, 64), 1);
    auto left = [&](uint32_t frames) {
        std::vector<int16_t> out = soundtest::Mix(*ds.GetMixer(), frames), l;
        for (size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
        return l;
    };
    archivetest::Write("tune.bgm", soundtest::Bgm(kDeviceFormat, Counter(40, 7)));
    // The file is "tune.bgm" and is asked for as "tune.BGM", so letter case must not matter for
    // the kind or for the file's name.
    ASSERT_EQ(ds.PlayStream(nullptr, "tune.BGM", 1), 1);
    EXPECT_EQ(left(2), Count(7, 8));
    // Everything after the first dot is the kind, so "final.bgm" is not taken for "bgm" and no
    // reader is made for it.
    EXPECT_EQ(ds.PlayStream(nullptr, "tune.final.bgm", 1), 0);
    EXPECT_EQ(ds.PlayStream(nullptr, "tune.ogg", 1), 0);
    // A failed PlayStream does not leave the previous music running: its feeder has ended too.
    EXPECT_FALSE(ds.IsStreamFeeding());

    KezArcStream music;
    OpenArchive(music, {{"Best.bgm", soundtest::Bgm(kDeviceFormat, Counter(40, 300))}}, "bgm.kez");
    // With an archive given, the entry is found in it, again without regard to case. The values
    // from 300 on tell it from the disk file, which counts from 7.
    ASSERT_EQ(ds.PlayStream(&music, "best.bgm", 0), 1);
    EXPECT_EQ(left(2), Count(300, 301));
    EXPECT_EQ(ds.PlayStream(&music, "Missing.bgm", 1), 0);
}

}  // namespace
