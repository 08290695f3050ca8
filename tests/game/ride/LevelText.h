#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Writes small level documents for tests. Positions are given in gameArea space (y down), as
// the rider and the objects see them; the document form (y up) is produced here.
class LevelText {
  public:
    using Points = std::vector<std::pair<double, double>>;

    LevelText& start(double x, double y) {
        startX_ = x;
        startY_ = y;
        return *this;
    }
    LevelText& ground(const Points& points, bool filled = false) {
        std::ostringstream s;
        s << (filled ? "<Ground fill=\"true\">" : "<Ground>");
        for (auto [x, y] : points)
            s << "<Point x=\"" << x << "\" y=\"" << -y << "\"/>";
        s << "</Ground>";
        collision_ += s.str();
        return *this;
    }
    LevelText& rail(const Points& points) {
        std::ostringstream s;
        s << "<Rail>";
        for (auto [x, y] : points)
            s << "<Point x=\"" << x << "\" y=\"" << -y << "\"/>";
        s << "</Rail>";
        rails_ += s.str();
        return *this;
    }
    LevelText& checkpoint(double x, double y, const std::string& type = "checkpoint") {
        checkPoints_ += element("CheckPoint", x, y) + " type=\"" + type + "\"/>";
        if (type == "finish")
            hasFinish_ = true;
        return *this;
    }
    LevelText& danger(double x, double y, const std::string& type = "emptycrash",
                      double rotation = 0) {
        dangers_ += element("Danger", x, y) + " type=\"" + type +
                    "\" width=\"51\" height=\"51\" actualWidth=\"51\" actualHeight=\"51\" "
                    "rotation=\"" +
                    num(rotation) + "\"/>";
        return *this;
    }
    LevelText& car(const std::string& sprite, double x, double y, double endX, double endY,
                   double angle = 0) {
        cars_ += "<Car id=\"1\" sprite=\"" + sprite + "\" x=\"" + num(x) + "\" y=\"" + num(-y) +
                 "\" angle=\"" + num(angle) + "\" endX=\"" + num(endX) + "\" endY=\"" + num(-endY) +
                 "\"/>";
        return *this;
    }
    LevelText& pickup(const std::string& type, double x, double y, double rotation = 0,
                      double force = 0) {
        pickups_ += element("Pickup", x, y) + " type=\"" + type + "\" rotation=\"" + num(rotation) +
                    "\"" + (type == "arrow" ? " force=\"" + num(force) + "\"" : std::string()) +
                    "/>";
        return *this;
    }
    LevelText& speed(double x, double y, bool slow, double radius = 51) {
        speeds_ += element("Speed", x, y) + " radius=\"" + num(radius) + "\" slow=\"" +
                   (slow ? "1" : "0") + "\"/>";
        return *this;
    }
    LevelText& object(const std::string& sprite, double x, double y, double angle = 0,
                      double scaleX = 1, double scaleY = 1) {
        objects_ += "<Object id=\"1\" sprite=\"" + sprite + "\" x=\"" + num(x) + "\" y=\"" +
                    num(-y) + "\" angle=\"" + num(angle) + "\" scaleX=\"" + num(scaleX) +
                    "\" scaleY=\"" + num(scaleY) + "\"/>";
        return *this;
    }

    // Without a finish of its own the level gets one far to the right, as every level has one.
    std::string str() const {
        std::string checkPoints = checkPoints_;
        if (!hasFinish_)
            checkPoints += element("CheckPoint", 100000, 0) + " type=\"finish\"/>";
        return "<levelXML><Start x=\"" + num(startX_) + "\" y=\"" + num(-startY_) + "\"/><Cars>" +
               cars_ + "</Cars><CheckPoints>" + checkPoints + "</CheckPoints><Dangers>" + dangers_ +
               "</Dangers><Pickups>" + pickups_ + "</Pickups><Objects>" + objects_ +
               "</Objects><Collision>" + collision_ + "</Collision><Rails>" + rails_ +
               "</Rails><Speeds>" + speeds_ + "</Speeds></levelXML>";
    }

  private:
    static std::string num(double v) {
        std::ostringstream s;
        s.precision(17);
        s << v;
        return s.str();
    }
    static std::string element(const char* name, double x, double y) {
        return std::string("<") + name + " x=\"" + num(x) + "\" y=\"" + num(-y) + "\"";
    }

    double startX_ = 0;
    double startY_ = -100;
    bool hasFinish_ = false;
    std::string cars_, checkPoints_, dangers_, pickups_, objects_, collision_, rails_, speeds_;
};
