#pragma once
// The list of the station's latest electronic documents (DFE_MAIN with their coupons): who and
// what each concerns, its returned XML, and, by the mode it was opened in, the reprint (0), the
// cancellation at the till (1) or the choice of one document among given coupons (2). The rules
// live here without a screen; TfrmDFe_Listagem shows them.
#include "common/valor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct LinhaListagemDFe {
    int32_t Numero = 0, Modelo = 0, Serie = 0;
    QDateTime DataHora;
    qint64 IdadeServidor = -1;  // seconds since DataHora on the database server's clock; -1 unknown
    QString Estacao;
    bool Cancelado = false;
    Valor Total;
    int32_t Cupom = 0, ID = 0, Turno = 0;
    QString XML;
    int Status = 0;
    // The grid's text of a column (0 "Nº" to 7 "Valor R$").
    QString coluna(int c) const;
};

class ListagemDFe {
public:
    static const QStringList Cabecalhos;
    static const QList<int> Quantidades;  // the row counts of the combo box

    // `turno`: the shift in use (mode 1); `cupons`: the given coupons (mode 2).
    ListagemDFe(int modo, int32_t turno = 0, const QList<int32_t>& cupons = {});

    int Modo = 0;
    QString Titulo, Acao;
    int Quantidade = 200;
    QString Filtro;  // a station; empty: every one ("(TODOS)")
    QStringList Estacoes;  // "(TODOS)" and the stations met, when more than one
    QList<LinhaListagemDFe> Linhas;
    int Selecionada = -1;
    bool PainelLocalizar = false, PainelXML = false, ListaFiltro = false;
    QString LocalizarNumero, LocalizarValor;
    int Resultado = 0;          // 1 once the list closes
    int32_t ValorRetorno = 0;   // mode 2: the chosen coupon

    // Cancellation at the till: allowed, and the minutes after which an NFC-e or SAT can no
    // longer be cancelled.
    bool CancelamentoPDV = false;
    int TempoLimiteCancelamento = 30;

    // Reads the rows (on showing, a new row count or a new station filter).
    bool Carregue();
    void MudeQuantidade(int quantidade);
    void MudeFiltro(const QString& estacao);

    struct Detalhes {
        QString Cliente, Placa, Vendedor, Responsavel, Turno;
        bool ClienteNaoIdentificado = false, PlacaNaoInformada = false;
    };
    Detalhes DetalhesSelecionada() const;

    // Keys.
    void F1();
    void F4();
    void Espaco();
    void Escape();
    // "F4 - Localizar" on the search panel: the next row of that number or value.
    bool Localize();
    void Reimprima();
    void Cancele();
    void Selecione();

    // Seams: inside a register's sales screen; the shift closed or being closed (it tells the
    // operator); the shift's responsible employee's password; the reprint; the cancellation of a
    // coupon at the till.
    std::function<bool()> DentroDeCaixa;
    std::function<bool()> CaixaIndisponivel;
    std::function<bool()> SenhaResponsavel;
    std::function<void(int32_t id)> Reimpressao;
    std::function<void(int32_t cupom)> CanceleCupom;

private:
    int32_t turno_ = 0;
    QList<int32_t> cupons_;
};

// What the sales screen lends the list: its shift (0 outside a register) and the seams above.
struct ServicosListagemDFe {
    int32_t turno = 0;
    std::function<bool()> CaixaIndisponivel, SenhaResponsavel;
    std::function<void(int32_t cupom)> CanceleCupom;
};
// Mode 0 (all stations, reprint) and 1 (the shift in use, cancellation); nothing when the station
// or the shift does not allow it.
void ExibaUltimosDocumentos(int modo, const ServicosListagemDFe& servicos = {});
// Mode 2 over the given coupons; the chosen coupon, 0 or less when none.
int32_t ExibaListaInformada(int modo, const QList<int32_t>& cupons);
// The options of the till's cancellation in the receipt option file.
void LeiaOpcoesCancelamentoDFe(bool& cancelamentoPDV, int& tempoLimite);
// The coupon's issued document may still be cancelled: an NFC-e within the options' limit, any
// other within 24 hours. False, after the error box, when its time has passed; true when it has
// no issued document (nothing to hold the cancellation to).
bool VerifiquePrazoCancelamentoDFe(int32_t cupom);
