// F2 on an NFC-e till's sales screen cancels the last coupon's document: held to its age, the
// justification dialog comes first, showing the document's number and value; its reason (with the
// observation) is the reason the spooler sends, and its receipt follows the document's. Leaving the
// dialog or a refused cancellation keeps the coupon sold with no justification left behind.
#include "fechamento_teste.h"

#include "app/frmmain.h"
#include "cash/cadastros_registro.h"
#include "cash/demo_caixas.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "coupon/cupons_cancelados.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "printers/dfe_tipos.h"
#include "printers/impnf.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/frmvendas_cancelamentocupom.h"
#include "sales/frmvendas_main.h"

#include <memory>

namespace {

class ImpressoraComprovantes final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        impressas << linhas;
        return 0;
    }
    QList<QStringList> impressas;
};

class CancelamentoDFe : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        instaleCadastrosCaixa(&cadastros_);
        for (const Passo& p : TBDVersion::Passos())
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && p.banco == BancoEsquema::Servidor &&
                    (i.tabela->def->nome == QLatin1String("DFE_MAIN") || i.tabela->def->nome == QLatin1String("REGS")))
                    ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        marca_ = DFe_MarcaDaImpressora(frmMain().ModeloImpressoraNF) & 0x7F;
        instaleUnidadeImpressoraNF(marca_, &impressora_);
        // The spooler's part: the cancellation just queued takes the answer of the phase.
        instaleEsperaVendaDFe([this](int tipo) {
            return EsperaDocumentoDFe(tipo, DFe_LeiaRetornoEstacao, [this](int ms) {
                if (!resposta_.isEmpty())
                    sqlServidor({"update DFE_MAIN set " + resposta_ + " where STATUS = 0"});
                relogio_.avance(ms);
            });
        });
    }
    void TearDown() override {
        instaleEsperaVendaDFe(nullptr);
        instaleUnidadeImpressoraNF(marca_, nullptr);
        delete frmVendas_Main();
        principal_.reset();
        instaleCadastrosCaixa(nullptr);
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.MaquinaEmissoraDFe.clear();
        FechamentoTeste::TearDown();
    }
    // The document of the coupon, requested `minutos` ago on the database server's clock (which
    // stamps a station's request) and without a protocol: its age is that clock's.
    void documento(int32_t cupom, int minutos) {
        sqlServidor({"delete from DFE_MAIN",
                     QStringLiteral("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, "
                                    "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_EMIS, XML_PEDIDO, "
                                    "INDEXFIELD_CUPOM_MAIN) values (40, 65, 1, 42, 1000, 'SERVIDOR01', 'PDV01', "
                                    "dateadd(%1 minute to current_timestamp), 1, '<NFe/>', %2)")
                         .arg(-minutos)
                         .arg(cupom)});
    }
    // The question of F2 answered Sim.
    void espereConfirmacao(int32_t coo, Valor total) {
        espereDialogo("Cancelamento de cupom", "Deseja realmente cancelar o cupom fiscal número " + QString::number(coo) +
                                                   " no valor de R$ " + ValorToTextoMilhar(2, total) + "?",
                      mrYes);
    }
    QStringList cancelamentos() {
        return linhasServidor("select STATUS, cast(XML_PEDIDO as varchar(200)) from DFE_MAIN where INDEXFIELD <> 40");
    }
    QStringList justificativas() {
        return linhasServidor("select INDEXFIELD_CUPOM, RESPONSAVEL_CANCELAMENTO_CODPEM, MOTIVO_CANCELAMENTO, OBS "
                              "from CUPOM_CANCELADO");
    }
    QStringList pendentes() { return linhasServidor("select INDEXFIELD_CUPOM_MAIN from CUPOM_CANCELADO_PEN"); }

    CadastrosRegistroCaixa cadastros_;
    std::unique_ptr<TfrmMain> principal_;
    ImpressoraComprovantes impressora_;
    int marca_ = 0;
    QString resposta_;
};

TEST_F(CancelamentoDFe, TheJustificationComesFirstAndItsReasonGoesToTheAuthority) {
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    F11({{"1", ValorToTexto(total)}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);

    // Now an NFC-e till, without a fiscal printer, with the program's sales hooks.
    principal_ = std::make_unique<TfrmMain>();
    InicieVendasPrograma(*principal_);
    EstadoMain& e = frmMain();
    const int porta = e.PortaECF;
    e.PortaECF = 0;
    e.ModoDFeAtivo = true;
    e.TipoDFe = 2;
    e.NomeMaquina = QStringLiteral("PDV01");
    e.MaquinaEmissoraDFe = QStringLiteral("SERVIDOR01");

    // Issued 31 minutes ago: past the 30 minutes, refused before anything is asked.
    documento(chave, 31);
    espereConfirmacao(coo, total);
    espereMensagem("A nota fiscal selecionada foi emitida a mais de 00:30 minuto(s). O seu cancelamento não será "
                   "permitido.");
    tecla(Qt::Key_F2);
    EXPECT_TRUE(cancelamentos().isEmpty());
    EXPECT_FALSE(retrate(coo).cancelado);

    // Within its time: the dialog shows the document; the operator leaves it with Esc.
    documento(chave, 10);
    espereConfirmacao(coo, total);
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [&](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        EXPECT_EQ(c.lblNumeroCF(), QString::number(coo));
        EXPECT_EQ(c.lblValorCF(), ValorToTextoMilhar(2, total));
        EXPECT_FALSE(c.timerCancelamentoAutomatico());
        EXPECT_TRUE(c.sairVisivel());
        c.Esc();
        return 2;
    });
    tecla(Qt::Key_F2);
    EXPECT_TRUE(cancelamentos().isEmpty());
    EXPECT_TRUE(pendentes().isEmpty()) << "a coupon still sold owes no justification";
    EXPECT_FALSE(retrate(coo).cancelado);

    // Justified, but the authority refuses: the coupon stays sold and its justification goes.
    const auto justifique = [this](const char* obs) {
        operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [obs](QDialog& d) {
            CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
            c.digiteCodVendedor("2");
            c.CodVendedorExit();
            c.digiteSenha("4321");
            c.escolhaMotivo(c.motivos().indexOf("VENDA INCORRETA DE PRODUTOS"));
            c.digiteObs(QString::fromLatin1(obs));
            c.Ok();
            return c.confirmado() ? 1 : 2;
        });
    };
    QStringList dialogos;
    espereConfirmacao(coo, total);
    justifique("bico errado");
    resposta_ = "STATUS = 909, MENSAGEM_ERRO = 'Rejeicao 501: prazo de cancelamento superior'";
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&dialogos](QDialog& d) {
        dialogos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    tecla(Qt::Key_F2);
    EXPECT_EQ(cancelamentos(), QStringList{"909|VENDA INCORRETA DE PRODUTOS (BICO ERRADO)"});
    EXPECT_EQ(dialogos.size(), 1);
    EXPECT_FALSE(retrate(coo).cancelado);
    EXPECT_TRUE(justificativas().isEmpty()) << "a refused cancellation leaves no justification";
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_TRUE(impressora_.impressas.isEmpty());

    // Registered: the coupon is cancelled with its justification, whose receipt is printed.
    sqlServidor({"delete from DFE_MAIN where INDEXFIELD <> 40"});
    resposta_ = "STATUS = 1009";
    espereConfirmacao(coo, total);
    justifique("troca de bico");
    tecla(Qt::Key_F2);
    EXPECT_EQ(cancelamentos(), QStringList{"1009|VENDA INCORRETA DE PRODUTOS (TROCA DE BICO)"});
    EXPECT_TRUE(retrate(coo).cancelado);
    EXPECT_EQ(justificativas(), QStringList{QString::number(chave) + "|1002|VENDA INCORRETA DE PRODUTOS|TROCA DE BICO"});
    EXPECT_TRUE(pendentes().isEmpty());
    ASSERT_EQ(impressora_.impressas.size(), 2) << "the justification, then the cut";
    const QString comprovante = impressora_.impressas[0].join('|');
    EXPECT_TRUE(comprovante.contains("INFORMAÇÕES SOBRE O CANCELAMENTO")) << comprovante.toStdString();
    EXPECT_TRUE(comprovante.contains("Nº DOCUMENTO   : " + QString::number(coo))) << comprovante.toStdString();
    EXPECT_TRUE(ComprovanteCancelamento().isEmpty());
    e.PortaECF = porta;
}

}  // namespace
