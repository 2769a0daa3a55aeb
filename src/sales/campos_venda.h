#pragma once
// The entry fields of the sales screen as data: what each holds and whether the operator may
// reach and change it. The screen's widgets show them; keys reach them through the screen's
// rules, never straight into a widget.
#include <QString>

enum class CampoVenda {
    Nenhum,
    Cod,           // the code field
    Desc,          // description (search by description)
    Tipo,          // "PRODUTO", "SERVIÇO", "KIT" or the nozzle's description
    VendaFinal,    // unit price
    Qde,           // quantity
    Total,         // value
    VendedorITEM,  // the item seller's code
    ToDel,         // number of the item to cancel
    Lista,         // the item grid
    Cliente,
    CNPJ,
    Placa,
    Odometro,
    CodVendedor,
    NumDoc,
    IE,
    ListaPlacas,  // the identified customer's plates under the plate field
    Info,
};

struct EdicaoVenda {
    QString texto;
    bool habilitado = true;
    bool somenteLeitura = false;
    bool visivel = true;
    // The whole text is selected: the next character typed replaces it.
    bool selecionado = false;
    // Changed by the operator since the field's exit handler last ran.
    bool modificado = false;
};
