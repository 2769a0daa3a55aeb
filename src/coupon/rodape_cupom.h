#pragma once
// The free text that ends a sale's fiscal document: the additional message of the printer
// coupon's closing command, or the additional information of an electronic document. Built from
// the open sale and the station's settings at each closing; it keeps nothing.
#include "common/valor.h"
#include "coupon/tela_vendas_cupom.h"

#include <QList>
#include <QString>
#include <QStringList>

// The switches and texts of the footer (section "Modulo de Vendas - Configuracoes").
struct ConfigRodapeCupom {
    QString MensagemPromocional;
    bool ImprimirCodigoCliente = false;
    bool ImprimeCaixa = false;
    bool ImprimirAssinaturaVales = false;
    bool ImprimirPlaca = false;
    bool ImprimirOdometro = false;
    bool ImprimirEncerrantes = false;
    bool IdentificacaoConsumidorECF = false;  // the printer's own command identifies the consumer
    bool ImprimirSenhaPainel = false;
    int32_t SenhaPainelPDV = 0;               // FOOD.SENHA_PAINEL_ELETRONICO_PDV
    bool CartaoDistribuidora = false;
    bool CupomMania = false;                  // the RJ promotion's SMS lines
    QString DigestPrograma;                   // empty: the MD5 of the running program
};
ConfigRodapeCupom& configRodapeCupom();
void carregueConfigRodapeCupom(const QStringList& configIni);

// What only the sales screen and the payment stage know of the sale.
struct DadosRodapeCupom {
    QString caixa;                 // the register's description
    QString vendedorNome;          // the operator
    QString vendedoresAbastecimento;
    QString descricaoVeiculo;
    QString mediaConsumo;          // the vehicle's averages, when the payment step found them
    QString nsuSemParar;           // paid through SEM PARAR when not empty
    QStringList comprovanteConvenio;  // receipt lines of the first agreement card
    QString cheques;               // the cheques' line
    QString cartaoDistribuidora;   // fields wrapped in "|"
    QString informacaoComplementar;   // the "Info" box as the payment screen left it
    bool temItensDAV = false;
    // A till of the food-service mode adds the table-account line of the sale's first pre-sale
    // document (its live items' documents, in row order).
    bool modoFood = false;
    QList<int64_t> preVendas;
};

// The table-account line: the table's check report that was printed ("ECF:" + printer, CER and
// COO), or that none was; empty in the electronic-document modes, without a pre-sale document,
// or when the server cannot be asked.
QString ReturnTextoConferenciaMesa(const QList<int64_t>& preVendas);

// "B" + nozzle + " EI" + 10 digits + " EF" + 10 digits + " V" + volume.
QString MonteLinhaEncerrantes(int32_t codigoVendaBico, Valor volume, Valor encerranteFinal, Valor encerranteInicial);

// The footer for the terminal's mode; the order-call number drawn, if any, goes to senhaPainel.
QString ReturnMensagemRodapeCupom(const TelaVendasCupom* tela, const DadosRodapeCupom& dados, bool vendaVale,
                                  Valor numeroSerieD, int32_t* senhaPainel = nullptr);
QString ReturnMensagemRodapeCupomECF(const TelaVendasCupom* tela, const DadosRodapeCupom& dados, bool vendaVale,
                                     Valor numeroSerieD, int32_t* senhaPainel = nullptr);
QString ReturnMensagemRodapeDFe(const TelaVendasCupom* tela, const DadosRodapeCupom& dados,
                                int32_t* senhaPainel = nullptr);
// The "#CF:" lines of the open document's fuel items, read from its rows, padded to whole
// printer lines; empty when it has none.
QString ReturnLinhasEncerrantesCF_BD(bool marcaAutomatica, bool emissaoAutomatica = false);
