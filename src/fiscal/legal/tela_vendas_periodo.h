#pragma once
// The rules of the form "Vendas do período": the period, profile, purpose and inventory options,
// the accountant's data shown from WC616935.PEMU, the checks of F4 and the run that writes, signs
// and shows the file. The window TfrmMenuFiscal_VendasNoPeriodo shows it.
#include <QString>
#include <QStringList>

class TelaVendasPeriodo {
public:
    QString De, Ate, DataInventario;
    int Perfil = 1, Finalidade = 0, Inventario = 0;
    QString NumeroLaudo;
    bool paginaDados = false;     // "DADOS" shown; otherwise "NOTFOUND" with Msg
    QString Msg;
    QStringList dadosContabilista;  // "caption: value" lines of the "DADOS" page
    QString campoComFoco;
    QString ultimoArquivo;

    static QStringList ItensPerfil() { return {QStringLiteral("PERFIL A"), QStringLiteral("PERFIL B")}; }
    static QStringList ItensFinalidade() { return {QStringLiteral("Arquivo original"), QStringLiteral("Arquivo substituto")}; }
    static QStringList ItensInventario() { return {QStringLiteral("NÃO"), QStringLiteral("SIM")}; }

    TelaVendasPeriodo();  // this month, "PERFIL B", "Arquivo original", "NÃO"
    void CarregueDadosContabilista();
    void SaiaDe();
    void SaiaAte();
    void InventarioChange();
    // F4: the checks, then the file; true when it was written, signed and shown.
    bool btnOkClick();
};
