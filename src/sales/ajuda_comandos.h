#pragma once
// The help and status panel of the sales screen without a screen: the keys that work in the
// field being typed (one page per field) and the lights of the till's connections with the
// fiscal printer's figures. TfrmVendas_HELPComandos shows it.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TeclaAjuda {
    QString tecla, texto;
};

class AjudaComandos {
public:
    enum Pagina { Padrao = 0, Automacao, Campo_Qde, Campo_VendedorITEM, Campo_Total, Cupom_CancelarITEM };
    static QString NomePagina(int pagina);
    // The keys of page "Padrao"; the "CTRL+F" line only with the pre-sale feature on.
    static QList<TeclaAjuda> TeclasPadrao(bool preVenda);
    // The lines of the other pages, each a key (may be empty) and its text.
    static QList<TeclaAjuda> LinhasPagina(int pagina);

    struct Luz {
        QString nome, hint;
        bool verde = false;
    };
    // What the panel asks about the till when it is shown.
    struct Sondas {
        bool medicaoAtiva = false;            // the tank gauge is enabled
        QString medicaoEndereco;
        int medicaoPorta = 0;
        std::function<bool()> medicaoReconecta;  // may take up to 10 s
        std::function<bool()> servidorTCPAtivo;
        std::function<bool()> servidorPDV;
        bool bdAutomacao = false, bdOleo = false, bdLocal = false, bdServidor = false;
        QString pastaPrograma;
        // The fiscal printer: figures read, or not (today and red then).
        bool grandeTotalLido = false;
        QString grandeTotal;
        bool dataLida = false;
        QDate dataMovimento;
        bool reducoesLidas = false;
        int reducoes = 0;
    };
    // Lights 1 to 9 as the panel is shown.
    void FormShow(const Sondas& s, const QDate& hoje);
    const QList<Luz>& luzes() const { return luzes_; }
    QString grandeTotal() const { return grandeTotal_; }
    QString dataMovimento() const { return dataMovimento_; }
    bool dataMovimentoVermelha() const { return dataVermelha_; }
    QString numeroReducao() const { return numeroReducao_; }
    bool numeroReducaoVermelho() const { return reducaoVermelha_; }

private:
    QList<Luz> luzes_;
    QString grandeTotal_ = QStringLiteral("0,00"), dataMovimento_, numeroReducao_;
    bool dataVermelha_ = true, reducaoVermelha_ = true;
};
