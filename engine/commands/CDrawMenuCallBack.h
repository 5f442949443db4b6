/*
 * Maps one parameterless call per menu entry onto three shared routines, chooseTool, chooseShape
 * and chooseEraser, which differ in what they write besides the kind. Tools that need other steps
 * have a body of their own. The numbers passed here end up in the configuration or in UI messages,
 * so they must agree with the code that reads them.
 */
#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

class SendRightMouse;

// Choosing the drawing tool: kind (and shape id or eraser type) into the live
// configuration, the tool's attribute bar, all inside the change bracket.
class CDrawMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void Select_CallBack();
    // With showBar false the sendUI message carries 9 in place of 8; the kind loaded is 1 in both
    // cases.
    void Pencil_CallBack(bool showBar = true);
    // The first number is the kind for the configuration, the second the bar for sendUI.
    void Pen_CallBack() { chooseTool(2, 2); }
    void BrushPen_CallBack() { chooseTool(3, 3); }
    void RowPen_CallBack() { chooseTool(4, 4); }
    void RowBrush_CallBack() { chooseTool(5, 5); }

    // Every other tool, shape and eraser (CDrawMenuCallBack_Tools.cpp).
    CDrawMenuCallBack();
    ~CDrawMenuCallBack() override;
    void OneRightClick_CallBack();
    void Line_CallBack() { chooseTool(7, 7); }
    void Function_CallBack() { chooseTool(11, 11); }
    void LinesCurve_CallBack();
    void Pie_CallBack();
    void Bar_CallBack();
    void Table_CallBack() { chooseTool(15, 15); }
    void Text_CallBack();
    // Here kind and bar differ: kind 74 goes with bar 17.
    void Fill_CallBack() { chooseTool(74, 17); }
    // Zero leaves shapeStyle untouched, so the shape chosen last is used again.
    void Shape_CallBack() { chooseShape(0); }
    void Arrow_CallBack() { chooseShape(0); }
    void Ellipse_CallBack() { chooseShape(31); }
    void RadiusCirle_CallBack() { chooseShape(32); }
    void RegularTriangle_CallBack() { chooseShape(33); }
    void RightAngledTriangle_CallBack() { chooseShape(34); }
    void Parallelogram_CallBack() { chooseShape(35); }
    void Dimond_CallBack() { chooseShape(36); }
    void Rectangle_CallBack() { chooseShape(37); }
    void Trapezoid_CallBack() { chooseShape(38); }
    void RightAngledTrapezoid_CallBack() { chooseShape(39); }
    void Pentagon_CallBack() { chooseShape(40); }
    void Hexagon_CallBack() { chooseShape(41); }
    void FivePointedStar_CallBack() { chooseShape(42); }
    void Arc_CallBack() { chooseShape(43); }
    void Fan_CallBack() { chooseShape(44); }
    // Shape 45 is the one for which chooseShape passes 1 as the last sendUI value.
    void CustomPolygon_CallBack() { chooseShape(45); }
    void Cuboid_CallBack() { chooseShape(46); }
    void Tetrahedron_CallBack() { chooseShape(47); }
    void Cylindrical_CallBack() { chooseShape(48); }
    void Ellipsoid_CallBack() { chooseShape(49); }
    void TriangleCylinder_CallBack() { chooseShape(50); }
    void ConeTriangle_CallBack() { chooseShape(51); }
    void Lengtai_CallBack() { chooseShape(52); }
    void Dihedral_CallBack() { chooseShape(55); }
    // The eraser calls share kind 73 and differ only in the type, 1 to 10, stored in eraserKind.
    void SmallRoundEraser_CallBack() { chooseEraser(1); }
    void MiddleRoundEraser_CallBack() { chooseEraser(2); }
    void LargeRoundEraser_CallBack() { chooseEraser(3); }
    void SmallSquareEraser_CallBack() { chooseEraser(4); }
    void MiddleSquareEraser_CallBack() { chooseEraser(5); }
    void LargeSquareEraser_CallBack() { chooseEraser(6); }
    void ObjectEraser_CallBack() { chooseEraser(7); }
    void CircleEraser_CallBack() { chooseEraser(8); }
    void RectEraser_CallBack() { chooseEraser(9); }
    void EraserAll_CallBack() { chooseEraser(10); }

private:
    // shape 0 keeps the shape the configuration holds.
    void chooseShape(int shape);
    void chooseEraser(int type);
    // Owned: created in the constructor and deleted in the destructor.
    SendRightMouse *m_rightMouse = nullptr;

private:
    void chooseTool(int kind, int bar);
};
