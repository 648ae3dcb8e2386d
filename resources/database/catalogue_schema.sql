-- Tables of the shipped catalogue database. Pack names are text; a layout's
-- TypeID is an integer, so a count written as text ("4") matches it too.
CREATE TABLE Borders (name TEXT);
CREATE TABLE Filters (name TEXT);
CREATE TABLE Stickers (name TEXT, color TEXT);
CREATE TABLE Fonts (name TEXT, fontPack TEXT, fullName TEXT);
CREATE TABLE RirudAduroveFrame (iPhoneFrame TEXT, TypeID INTEGER);
CREATE TABLE PremiumFrame (iPhoneFrame TEXT, iPadFrame TEXT, TypeID INTEGER);
