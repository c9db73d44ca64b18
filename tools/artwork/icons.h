// Pictograms of the house style, drawn with paths so that they read at 16 pixels and at 60.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace art {

enum class Icon {
    Tv,        // television set
    Star,      // five-pointed star
    Film,      // film strip frame
    Ball,      // sports ball
    News,      // folded newspaper
    Moon,      // crescent moon with a star
    Chat,      // two speech bubbles
    Mail,      // envelope
    Dice,      // a die
    Disk,      // floppy disk
    Heart,     // heart
    Calendar,  // calendar page
    Search,    // magnifying glass
    Home,      // house
    Help,      // question mark
    People,    // two heads
    Mic,       // microphone
    Sparkle,   // starburst
    Survey,    // clipboard with ticks
    Phone,     // telephone handset
    Clock,     // clock face
    Music,     // two notes
    Crossword, // grid of squares
    Forum,     // notice board
    Book,      // open book
    Party,     // balloons
    Close,     // a cross
    More,      // a right-pointing triangle
    Cake,      // birthday cake
    Antenna,   // TV with rabbit ears
    Printer,   // printer
    Bullet,    // round jewel
    Bag,       // shopping bag
};

// Draws `icon` centred in `r` in `fg`, with `accent` for the second colour where it has one.
void DrawIcon(QPainter& p, const QRectF& r, Icon icon, const QColor& fg, const QColor& accent);

} // namespace art
