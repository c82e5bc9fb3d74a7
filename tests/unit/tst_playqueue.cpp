/*
 * Runs short scripts of user actions against a PlayQueue and compares the resulting step, order,
 * position and upcoming songs with a table of expected texts. Songs are told apart by id alone,
 * and the shuffle is swapped for a reversal so that a shuffled order can be written down
 * beforehand. Each navigation row gets a new queue, while the test plays the part of the player
 * and remembers which song is loaded. The remaining tests cover which queue a played song brings
 * with it, and the built-in shuffle.
 */
#include "Model/Music/Player/PlayQueue.h"

#include "TestMain.h"

#include <QTest>

#include <numeric>

namespace {

using Step = PlayQueue::Step;
using Repeat = PlayQueue::RepeatMode;

Track named(const QString &id)
{
    Track track;
    track.id = id;
    return track;
}

// Songs "1" … "n", named by their number.
QList<Track> songs(int count)
{
    QList<Track> list;
    for (int i = 1; i <= count; ++i)
        list.append(named(QString::number(i)));
    return list;
}

QString names(const QList<Track> &tracks)
{
    QStringList ids;
    for (const Track &t : tracks)
        ids.append(t.id);
    return ids.join(u' ');
}

// Used for indices into the queue, which count from 0 while song names count from 1: order "2 4 3
// 1 0" at position 0 stands on song "3".
QString numbers(const QList<int> &list)
{
    QStringList texts;
    for (int i : list)
        texts.append(QString::number(i));
    return texts.join(u' ');
}

// Shuffles by reversing: as good as random for the rules, and a test can tell it from queue order.
void reversing(QList<int> &indices)
{
    // The indices are changed in place. With song 3 of five chosen, its index 2 goes in front and
    // the others follow reversed, which gives 2 4 3 1 0.
    std::reverse(indices.begin(), indices.end());
}

const char *kindName(Step::Kind kind)
{
    switch (kind) {
    case Step::nothing: return "nothing";
    case Step::start: return "start";
    case Step::rewind: return "rewind";
    case Step::replay: return "replay";
    case Step::togglePlay: return "toggle";
    case Step::stopAtEnd: return "stop";
    }
    return "?";
}

} // namespace

class PlayQueueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A script of actions on a queue of songs "1"…"n" playing one of them, then what the last
    // action asked the player to do and where the queue stands.
    //   play:K     play song K from the whole queue     next / ended   navigation, end of song
    //   prev:T     previous() T seconds into the song    skip:K         skip(to:) index K
    //   shuffle:on|off, repeat:off|all|one               upnext:A,B     Play Next with songs A, B
    //   forget:A,B forget songs A, B (song K loaded)     none           no song loaded from here on
    void navigation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("upcoming");

        // An empty step text goes with scripts whose last action returns no step; navigation()
        // then leaves that comparison out.
        QTest::newRow("fifth of ten in queue order")
            << 10 << "play:5" << "" << "0 1 2 3 4 5 6 7 8 9" << 4 << "6 7 8 9 10";
        QTest::newRow("Up Next comes before the rest of the order")
            << 10 << "play:5 upnext:2,3" << "" << "0 1 2 3 4 5 6 7 8 9" << 4 << "2 3 6 7 8 9 10";
        QTest::newRow("shuffle puts the chosen song first")
            << 5 << "shuffle:on play:3" << "" << "2 4 3 1 0" << 0 << "5 4 2 1";
        QTest::newRow("shuffled first song: previous within 3 s restarts")
            << 5 << "shuffle:on play:3 prev:1" << "rewind" << "2 4 3 1 0" << 0 << "5 4 2 1";
        // Repeat all makes the order a ring: back from position 0 of 2 4 3 1 0 lands on position
        // 4, index 0, song 1. Upcoming then starts again at the front, 3 5 4 2, and ends before
        // the song being played.
        QTest::newRow("shuffled first song with repeat all: previous plays the order's last")
            << 5 << "shuffle:on repeat:all play:3 prev:1" << "start 1" << "2 4 3 1 0" << 4 << "3 5 4 2";
        QTest::newRow("shuffle on and off returns to queue order on the song")
            << 10 << "play:5 shuffle:on shuffle:off" << "" << "0 1 2 3 4 5 6 7 8 9" << 4 << "6 7 8 9 10";
        QTest::newRow("shuffle set to its value leaves the order")
            << 5 << "play:2 shuffle:off" << "" << "0 1 2 3 4" << 1 << "3 4 5";
        QTest::newRow("next on the last song wraps without repeat")
            << 3 << "play:3 next" << "start 1" << "0 1 2" << 0 << "2 3";
        // Playing song 1 gives the order 0 2 1, heard as songs 1, 3, 2. The third next runs off
        // its end and the order as it stands is reversed to 1 2 0, so song 2 starts. Reversing a
        // fresh 0 1 2 would give 2 1 0 and fail this row.
        QTest::newRow("next on the last shuffled song shuffles the whole queue again")
            << 3 << "shuffle:on play:1 next next next" << "start 2" << "1 2 0" << 0 << "3 1";
        QTest::newRow("the last song ending without repeat stops on it")
            << 3 << "play:3 ended" << "stop" << "0 1 2" << 2 << "";
        QTest::newRow("the last song ending with repeat all wraps")
            << 3 << "repeat:all play:3 ended" << "start 1" << "0 1 2" << 0 << "2 3";
        QTest::newRow("repeat one: an ending song plays again")
            << 3 << "repeat:one play:2 ended" << "replay" << "0 1 2" << 1 << "3";
        QTest::newRow("repeat one: next still advances")
            << 3 << "repeat:one play:2 next" << "start 3" << "0 1 2" << 2 << "";
        // Up Next is asked before the rule that stops at the end, and it doesn't move the
        // position: song 1 starts while the position stays 2, so the order can go on from where it
        // was left.
        QTest::newRow("an ending song with Up Next plays Up Next")
            << 3 << "play:3 upnext:1 ended" << "start 1" << "0 1 2" << 2 << "";
        QTest::newRow("previous after 3.5 s restarts")
            << 5 << "play:3 prev:3.5" << "rewind" << "0 1 2 3 4" << 2 << "4 5";
        QTest::newRow("previous after 2 s goes back")
            << 5 << "play:3 prev:2" << "start 2" << "0 1 2 3 4" << 1 << "3 4 5";
        QTest::newRow("previous on a one-song queue restarts")
            << 1 << "play:1 prev:0" << "rewind" << "0" << 0 << "";
        QTest::newRow("previous on the first song without repeat all restarts")
            << 5 << "repeat:one play:1 prev:0" << "rewind" << "0 1 2 3 4" << 0 << "2 3 4 5";
        QTest::newRow("previous without a song toggles play")
            << 5 << "none prev:0" << "toggle" << "" << 0 << "";
        QTest::newRow("previous leaves Up Next alone")
            << 5 << "play:3 upnext:5 prev:1" << "start 2" << "0 1 2 3 4" << 1 << "5 3 4 5";
        // Skip counts through the upcoming list, Up Next first. Here that list is 4 5 3 2 3 4 5:
        // index 1 starts song 5, drops 4, keeps 3 and leaves the position at 0. In the next row it
        // is 4 5 2 3 4 5, so index 3 is song 3 of the order and the position moves to 2.
        QTest::newRow("skip inside Up Next drops the entries before it")
            << 5 << "play:1 upnext:4,5,3 skip:1" << "start 5" << "0 1 2 3 4" << 0 << "3 2 3 4 5";
        QTest::newRow("skip past Up Next clears it")
            << 5 << "play:1 upnext:4,5 skip:3" << "start 3" << "0 1 2 3 4" << 2 << "4 5";
        QTest::newRow("skip to a negative index does nothing")
            << 5 << "play:1 skip:-1" << "nothing" << "0 1 2 3 4" << 0 << "2 3 4 5";
        QTest::newRow("skip past the end does nothing")
            << 5 << "play:1 skip:4" << "nothing" << "0 1 2 3 4" << 0 << "2 3 4 5";
        QTest::newRow("skip with repeat all reaches the songs before")
            << 5 << "repeat:all play:3 skip:3" << "start 2" << "0 1 2 3 4" << 1 << "3 4 5 1";
        QTest::newRow("repeat all lists the songs before the position after the rest")
            << 5 << "repeat:all play:3" << "" << "0 1 2 3 4" << 2 << "4 5 1 2";
        QTest::newRow("next without an order rewinds")
            << 0 << "next" << "rewind" << "" << 0 << "";
        QTest::newRow("forgetting the loaded song empties the order")
            << 5 << "play:3 forget:3 next" << "rewind" << "" << 0 << "";
        // Songs 1 and 5 leave the queue, and 1 leaves Up Next too. Songs 2 3 4 get the new indices
        // 0 1 2, so song 3 moves from position 2 to 1. Song 4 is upcoming twice, once from Up Next
        // and once from the order.
        QTest::newRow("forgetting others rebuilds the order around the loaded song")
            << 5 << "play:3 upnext:1,4 forget:1,5" << "" << "0 1 2" << 1 << "4 4";
        QTest::newRow("forgetting songs that are not queued changes nothing")
            << 3 << "play:2 forget:9" << "" << "0 1 2" << 1 << "3";
    }

    void navigation()
    {
        QFETCH(int, count);
        QFETCH(QString, script);
        QFETCH(QString, step);
        QFETCH(QString, order);
        QFETCH(int, position);
        QFETCH(QString, upcoming);

        PlayQueue queue(reversing);
        const QList<Track> all = songs(count);
        // What a player would have loaded. The queue is told of it in previous(), setShuffle() and
        // forget(), so it has to be kept up to date between actions.
        std::optional<Track> loaded;
        Step last;
        // True when the latest action returned a step. Actions that return none clear it again, so
        // a step left over from earlier in the script is not compared.
        bool acted = false;
        const auto track = named;
        for (const QString &action : script.split(u' ', Qt::SkipEmptyParts)) {
            const QString verb = action.section(u':', 0, 0);
            const QString arg = action.section(u':', 1);
            acted = true;
            if (verb == u"play") {
                queue.playFrom(track(arg), all, all);
                loaded = track(arg);
                acted = false;
            } else if (verb == u"none") {
                loaded.reset();
                acted = false;
            } else if (verb == u"next") {
                last = queue.next();
            } else if (verb == u"ended") {
                last = queue.songEnded();
            } else if (verb == u"prev") {
                last = queue.previous(loaded.has_value(), arg.toDouble());
            } else if (verb == u"skip") {
                last = queue.skipTo(arg.toInt());
            } else if (verb == u"shuffle") {
                queue.setShuffle(arg == u"on", loaded);
                acted = false;
            } else if (verb == u"repeat") {
                queue.setRepeatMode(arg == u"all" ? Repeat::all : arg == u"one" ? Repeat::one : Repeat::off);
                acted = false;
            } else if (verb == u"upnext") {
                QList<Track> added;
                for (const QString &id : arg.split(u','))
                    added.append(track(id));
                // The list is changed through what upNext() returns. New songs go before those
                // already waiting, so a second Play Next is heard ahead of the first.
                queue.upNext() = added + queue.upNext();
                acted = false;
            } else if (verb == u"forget") {
                const QStringList ids = arg.split(u',');
                queue.forget(QSet<QString>(ids.begin(), ids.end()), loaded);
                acted = false;
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
            // Only a start changes the loaded song; after a rewind, replay, toggle, stop or
            // nothing the same one stays loaded for the next action.
            if (acted && last.kind == Step::start)
                loaded = last.track;
        }
        if (acted) {
            QString made = QString::fromLatin1(kindName(last.kind));
            if (last.kind == Step::start)
                made += u' ' + last.track.id;
            QCOMPARE(made, step);
        }
        QCOMPARE(numbers(queue.order()), order);
        QCOMPARE(queue.position(), position);
        QCOMPARE(names(queue.upcoming().toList()), upcoming);
        // The invariant: empty with position 0, or a permutation with a valid position.
        QList<int> sorted = queue.order();
        std::sort(sorted.begin(), sorted.end());
        // Once sorted, a permutation reads 0 1 2 and so on; a repeat or a gap, as in 0 2 2, fails
        // at the first index that differs.
        for (int i = 0; i < sorted.size(); ++i)
            QCOMPARE(sorted[i], i);
        QVERIFY(queue.order().isEmpty() ? queue.position() == 0 : queue.position() < queue.order().size());
        QCOMPARE(queue.order().size(), queue.order().isEmpty() ? 0 : queue.queue().size());
    }

    void playingFromAListPicksTheQueue_data()
    {
        QTest::addColumn<QString>("queued");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("position");
        QTest::newRow("a given list") << "1 2" << "7 8 9" << "8" << "7 8 9" << 1;
        // A list that lacks the song is dropped altogether: the queue becomes song 8 alone,
        // neither 7 9 nor the earlier 1 2.
        QTest::newRow("a given list without the song") << "1 2" << "7 9" << "8" << "8" << 0;
        QTest::newRow("no list, the song is queued") << "3 4 5" << "-" << "4" << "3 4 5" << 1;
        QTest::newRow("no list, the song is not queued: the library") << "3 4" << "-" << "2" << "1 2 3 4 5 6" << 1;
        QTest::newRow("no list, not in the library either") << "3" << "-" << "9" << "9" << 0;
        QTest::newRow("a song listed twice plays its first place") << "" << "5 6 5" << "5" << "5 6 5" << 0;
    }

    void playingFromAListPicksTheQueue()
    {
        QFETCH(QString, queued);
        QFETCH(QString, list);
        QFETCH(QString, song);
        QFETCH(QString, queue);
        QFETCH(int, position);
        const auto tracks = [](const QString &ids) {
            QList<Track> made;
            for (const QString &id : ids.split(u' ', Qt::SkipEmptyParts))
                made.append(named(id));
            return made;
        };
        PlayQueue q(reversing);
        q.setQueue(tracks(queued), 0);
        // No list and an empty list are different requests to playFrom(), so the table writes "-"
        // for the first. Without a list, the current queue is tried, then the library, here songs
        // 1 to 6, and last the song alone.
        const auto given = list == u"-" ? std::nullopt : std::optional(tracks(list));
        q.playFrom(named(song), given, songs(6));
        QCOMPARE(names(q.queue()), queue);
        QCOMPARE(q.position(), position);
        QCOMPARE(q.atPosition()->id, song);
    }

    void theSystemShuffleIsAPermutationWithTheSongFirst()
    {
        // Built without a shuffle function, so the queue uses its own. Its result can't be known
        // beforehand; what is checked is that index 17 comes first and that 0 to 49 each occur
        // once.
        PlayQueue queue;
        const QList<Track> all = songs(50);
        queue.setShuffle(true, std::nullopt);
        queue.playFrom(all[17], all, all);
        QCOMPARE(queue.order().first(), 17);
        QList<int> sorted = queue.order();
        std::sort(sorted.begin(), sorted.end());
        QList<int> expected(50);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(sorted, expected);
    }
};

ORVO_TEST_MAIN(PlayQueueTest)
#include "tst_playqueue.moc"
