// The keyboard commands of the sales screen: their guards and refusals, the modules not in this
// version, and leaving the register.
#include "sales/venda_teste.h"

#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/servicos_caixa.h"
#include "cash/turno_venda.h"
#include "common/mensagens.h"
#include "data/regs_flags.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"

#include <functional>
#include <vector>

namespace {

class TeclasVenda : public VendaTeste {
protected:
    void vendaUmItem() {
        digite(CodigoDemo(0));
        Enter();
        Enter();
    }
};

}  // namespace

TEST_F(TeclasVenda, F12LeavesTheRegisterOnlyWithoutAnOpenDocument) {
    abraTela();
    int selecoes = 0;
    servicosVendas().SelecaoCaixa = [&selecoes] { ++selecoes; };
    bool fechou = false;
    tela().aoFechar = [&fechou] { fechou = true; };
    vendaUmItem();
    espereDialogo("Informação", "ATENÇÃO\rNão é possível acessar o menu de seleção de caixas até o fechamento ou "
                                "cancelamento deste cupom fiscal!");
    tecla(Qt::Key_F12);
    EXPECT_FALSE(fechou);

    tela().PrepareNovaVenda();
    tecla(Qt::Key_F12);
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(tela().fechada());
    EXPECT_EQ(selecoes, 1);
}

TEST_F(TeclasVenda, CommandsThatNeedNoOpenDocument) {
    abraTela();
    vendaUmItem();
    espereMensagem("ATENÇÃO\rVENDA EM ANDAMENTO!\rPara acessar as opções adicionais, é necessário que NENHUM cupom "
                   "fiscal esteja aberto!");
    tecla(Qt::Key_F7);
    espereMensagem("Cupom fiscal ABERTO! Opção indisponível!");
    tecla(Qt::Key_P, Qt::ControlModifier);
    espereDialogo("Informação", "Opção INDISPONÍVEL com cupom fiscal aberto!");
    tecla(Qt::Key_T, Qt::ControlModifier);
}

TEST_F(TeclasVenda, ModulesNotInThisVersionSaySoAndTheOnesInstalledRun) {
    abraTela();
    espereMensagem(MensagemModuloIndisponivel("Pagamento e fechamento do cupom"));
    tecla(Qt::Key_F11);
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&fechamentos] {
        ++fechamentos;
        return true;
    };
    tecla(Qt::Key_F11);
    EXPECT_EQ(fechamentos, 1);
    espereDialogo("Informação", "Utilização de gaveta ligada ao ECF não configurada!");
    tecla(Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tela_->pressione(Qt::Key_F4, Qt::AltModifier)) << "Alt+F4 is taken and never closes the screen";
    EXPECT_FALSE(tela().fechada());
    tecla(Qt::Key_F1);
    EXPECT_TRUE(tela().ajudaComandosVisivel());
    tecla(Qt::Key_F1);
    EXPECT_FALSE(tela().ajudaComandosVisivel());
}

TEST_F(TeclasVenda, EscGivesUpTheItemUnderEntry) {
    abraTela();
    digite(CodigoDemo(0));
    Enter();
    EXPECT_EQ(tela().foco(), CampoVenda::Qde);
    tela_->pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(tela().foco(), CampoVenda::Cod);
    EXPECT_EQ(tela().texto(CampoVenda::Desc), "");
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "");
    EXPECT_FALSE(tela().campo(CampoVenda::Qde).habilitado);
}

// A shift closed, deleted or being closed by another station since it was chosen, or a terminal
// that lost its shift: the key is refused with its message and the operator goes back to the
// registers.
TEST_F(TeclasVenda, AShiftNoLongerOpenSendsTheOperatorBackToTheRegisters) {
    struct Caso {
        const char* nome;
        std::function<void(int32_t turno)> mude;
        QString mensagem;
    };
    const QString fechado = "ATENÇÃO!\rEste caixa foi FECHADO e não poderá ser utilizado!";
    const std::vector<Caso> casos = {
        {"closed", [this](int32_t t) {
             sqlServidor({QString("UPDATE CAIXAS_TOTAL SET DATA_FECHAMENTO = DATA_ABERTURA, HORA_FECHAMENTO = HORA_ABERTURA + 1 "
                                  "WHERE INDEXFIELD = %1").arg(t)});
         }, fechado},
        {"deleted", [this](int32_t t) {
             sqlServidor({QString("UPDATE CAIXAS_TOTAL SET DELETED = 'T' WHERE INDEXFIELD = %1").arg(t)});
         }, fechado},
        // Another station holds the shift's closing flag.
        {"being closed", [](int32_t t) {
             ASSERT_TRUE(CrieTabelaFlagsServidor());
             ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(t), QStringLiteral("PDV07"),
                                        MinutosExclusividadeFechamento));
         },
         "ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!"},
        {"no shift on the terminal", [](int32_t) { frmMain().CaixaAtual = 0; },
         MensagemTurnoDeVenda(SituacaoTurnoVenda::SemTurno)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servicosCaixa() = ServicosCaixa();
        TurnoVenda turno;
        turno.Chave = abraTurno();
        abraTela(turno);
        int selecoes = 0;
        servicosVendas().SelecaoCaixa = [&selecoes] { ++selecoes; };
        QList<int32_t> movimentos;
        servicosVendas().MovimentosCaixa = [&movimentos](int32_t t) { movimentos << t; };
        tecla(Qt::Key_F7);
        EXPECT_EQ(movimentos, QList<int32_t>{turno.Chave});  // open: the key goes on
        c.mude(turno.Chave);
        espereMensagem(c.mensagem);
        tecla(Qt::Key_F7);
        EXPECT_EQ(movimentos.size(), 1);
        EXPECT_TRUE(tela().fechada());
        EXPECT_EQ(selecoes, 1);
    }
}

TEST_F(TeclasVenda, TheItemPanelNeedsProductsAndPaymentForms) {
    abraTela();
    QFile::remove(caminho(frmMain().PastaDados, "PRODUTOS.IDX"));
    espereMensagem("Nenhum produto/serviço foi cadastrado até o momento! Impossível abrir cupom fiscal!");
    tela().btnOpenClick();
    EXPECT_TRUE(tela().btnOpenHabilitado());
}

TEST_F(TeclasVenda, CtrlShiftF11OpensTheShiftsTotalizerCheck) {
    abraTela();
    espereMensagem(MensagemModuloIndisponivel("Encerrantes mecânicos"));
    tecla(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    TurnoVenda turno = tela().turno();
    turno.Chave = 4242;
    tela().definaTurno(turno);
    QList<int32_t> turnos;
    servicosVendas().EncerrantesMecanicos = [&turnos](int32_t turno) { turnos << turno; };
    tecla(Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(turnos, QList<int32_t>{4242});
}
