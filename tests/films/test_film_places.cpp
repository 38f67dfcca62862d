// Where the viewer got to in each film: kept across runs, one row at a time, never lost to
// a file that is not ours.

#include "FilmDatabase.h"
#include "FilmPlaces.h"
#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

FilmPlace PlaceOf(const QString& address, const QString& playlist, double position, qint64 updated)
{
    FilmPlace place;
    place.request = RequestFor(address);
    place.request.name = address.section(QLatin1Char('/'), -1);
    place.request.playlist = playlist;
    place.key = FilmKeyOf(place.request);
    place.position = position;
    place.length = 7200;
    place.updated = updated;
    return place;
}

TEST(FilmPlaces, TheKeyLeavesTheAccountOutAndKeepsThePlaylist)
{
    ChannelRequest a = RequestFor(QStringLiteral("http://user:secret@tv.example/movie/42.mkv?username=u&password=p&x=1"));
    a.playlist = QStringLiteral("Provider");
    ChannelRequest b = RequestFor(QStringLiteral("http://tv.example/movie/42.mkv?x=1&password=q"));
    b.playlist = QStringLiteral("Provider");
    EXPECT_EQ(FilmKeyOf(a), FilmKeyOf(b));
    EXPECT_FALSE(FilmKeyOf(a).contains(QStringLiteral("secret")));
    b.playlist = QStringLiteral("Other");
    EXPECT_NE(FilmKeyOf(a), FilmKeyOf(b));
}

TEST(FilmPlaces, KeptAcrossRunsNewestFirstForgottenAndWatchedOnesOffered)
{
    TempDir folder;
    const QString path = folder.FilePath(QStringLiteral("Korvanta/Films.sqlite"));
    {
        FilmPlaces places;
        places.Open(path);
        QSignalSpy loaded(&places, &FilmPlaces::Loaded);
        ASSERT_TRUE(loaded.wait());
        places.Keep(PlaceOf(QStringLiteral("http://a/old.mp4"), QStringLiteral("L"), 600, 100));
        places.Keep(PlaceOf(QStringLiteral("http://a/new.mp4"), QStringLiteral("L"), 60, 200));
        FilmPlace seen = PlaceOf(QStringLiteral("http://a/seen.mp4"), QStringLiteral("L"), 0, 300);
        seen.watched = true;
        places.Keep(seen);
        places.Keep(PlaceOf(QStringLiteral("http://a/gone.mp4"), QStringLiteral("L"), 30, 400));
        places.Forget(PlaceOf(QStringLiteral("http://a/gone.mp4"), QStringLiteral("L"), 0, 0).key);
        places.Flush();
    }
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    FilmPlaces again;
    again.Open(path);
    QSignalSpy loaded(&again, &FilmPlaces::Loaded);
    ASSERT_TRUE(loaded.wait());
    const std::vector<FilmPlace> shown = again.ToContinue();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].request.name, QStringLiteral("new.mp4"));
    EXPECT_EQ(shown[1].position, 600);
    EXPECT_TRUE(again.Watched(PlaceOf(QStringLiteral("http://a/seen.mp4"), QStringLiteral("L"), 0, 0).key));
    EXPECT_EQ(again.Find(PlaceOf(QStringLiteral("http://a/seen.mp4"), QStringLiteral("L"), 0, 0).key), nullptr);
}

TEST(FilmPlaces, AFileThatIsNoDatabaseIsLeftAsItIs)
{
    TempDir folder;
    const QString path = folder.FilePath(QStringLiteral("Films.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray viewersOwn(8192, 'x');
    file.write(viewersOwn);
    file.close();
    FilmPlaces places;
    places.Open(path);
    QSignalSpy loaded(&places, &FilmPlaces::Loaded);
    ASSERT_TRUE(loaded.wait());
    places.Keep(PlaceOf(QStringLiteral("http://a/film.mp4"), QStringLiteral("L"), 60, 1));
    places.Flush();
    EXPECT_NE(places.Find(PlaceOf(QStringLiteral("http://a/film.mp4"), QStringLiteral("L"), 0, 0).key), nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), viewersOwn);
}

} // namespace
