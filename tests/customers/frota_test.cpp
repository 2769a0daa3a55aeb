// Fleet accounts against the simulated back office's book, through the COMM channel with its
// table in memory: the four requests answered, refused and timed out; an associate identified,
// handed to the sale and his cash withdrawal kept against the shift to the cent.
#include "fichas_teste.h"

#include "cash/movimentos/saques_frota.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/verificacao.h"
#include "customers/demo_clientes.h"
#include "customers/frota/forms/frmvendas_clientefrota.h"
#include "customers/frota/identificacao_frota.h"
#include "customers/frota/requisicoes_frota.h"
#include "customers/frota/saque_frota.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "common/relogio.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/precos_clientes.h"
#include "registry/precos/precos_especiais.h"
#include "server/links/comm.h"
#include "server/links/retaguarda/frota_retaguarda.h"
#include "support/janelas.h"

#include <QFile>
#include <QLineEdit>

namespace {

// The COMM table as the back office's server serves it: a row is answered by the book at its
// first read, or never when the book gives no answer.
class TabelaFrotaTeste final : public TabelaCOMM {
public:
    explicit TabelaFrotaTeste(FrotaRetaguarda& livro) : livro_(livro) {}
    QStringList requisicoes;  // the request files as sent
    int fechadas = 0;

    bool disponivel() override { return true; }
    bool insira(int64_t, const QString&, const QString& tipo, const QString&, const QByteArray* anexo) override {
        tipo_ = tipo;
        requisicoes << (anexo ? Codec::deWin1252(*anexo) : QString());
        respondida_ = livro_.atenda(tipo, requisicoes.last(), resposta_);
        return true;
    }
    bool leia(int64_t, LinhaCOMM& linha) override {
        linha = LinhaCOMM();
        if (!respondida_) return true;
        linha.existe = true;
        linha.atendido = Valor::deInteiro(1);
        linha.processado = 100;
        linha.resultado = QStringLiteral("S");
        linha.resp = resposta_.value(0);
        return true;
    }
    ArquivoRespostaCOMM salveArquivo(int64_t, const QString& arquivo, qint64) override {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return ArquivoRespostaCOMM::Falhou;
        f.write(Codec::paraWin1252(resposta_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        respostas << arquivo;
        return ArquivoRespostaCOMM::Salvo;
    }
    int feche(int64_t, QChar, const QString&, Valor) override {
        ++fechadas;
        return 1;
    }
    QStringList respostas;

private:
    FrotaRetaguarda& livro_;
    QString tipo_;
    QStringList resposta_;
    bool respondida_ = false;
};

class CadastroFrotaTeste final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>&) override { return false; }
    bool funcionarios(QList<FuncionarioCaixa>& l) override {
        l = {gerente};
        return true;
    }
    bool funcionarioPorIndice(int32_t i, FuncionarioCaixa& f) override { return i == gerente.Index && (f = gerente, true); }
    bool funcionarioPorCodigoPemu(int32_t c, FuncionarioCaixa& f) override { return c == gerente.CodigoPemu && (f = gerente, true); }
    int32_t indicePorCodigo(int32_t c) override { return c == gerente.Codigo ? gerente.Index : 0; }
    int32_t escolhaFuncionario(const QString&) override { return 0; }
    bool confiraSenha(int32_t i, const QString& s) override { return i == gerente.Index && s == QLatin1String("4321"); }
    bool verifiqueAcesso(int16_t, int32_t) override { return true; }
    FuncionarioCaixa gerente{5, false, 7, 77, QStringLiteral("GERENTE FROTA")};
};

class FrotaTeste : public FichasTeste {
protected:
    static void SetUpTestSuite() {
        FichasTeste::SetUpTestSuite();
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaSqCort")) ASSERT_TRUE(TBDVersion::RodePasso(p));
        ASSERT_TRUE(CrieClientesDemo(estacao().pasta()));
    }
    FrotaTeste() : livro(caminho(estacao().pasta(), QStringLiteral("FROTA_") + QString::number(++contador_))), tabela(nullptr) {
        auto t = std::make_unique<TabelaFrotaTeste>(livro);
        tabela = t.get();
        comm.tabela = std::move(t);
        comm.portaAviso = 0;
        comm.aguarde = [this](int ms) { if (ms == comm.intervaloMs) ++esperas; };
        comm.tick = [] { return quint64(40261); };
    }
    void SetUp() override {
        FichasTeste::SetUp();
        rode(QStringLiteral("delete from SQCORT_MAIN"));
        QFile::remove(ArquivoSaquesFrotaPendentes());
        ASSERT_TRUE(CarregueOpcoesContaCorrente());
        ASSERT_TRUE(opcoesContaCorrente().NovaContaCorrente);
        instaleCadastrosCaixa(&cadastros);
        servicosSaqueFrota() = ServicosSaqueFrota();
        servicosIdentificacaoFrota() = ServicosIdentificacaoFrota();
    }
    void TearDown() override {
        instaleCadastrosCaixa(nullptr);
        servicosSaqueFrota() = ServicosSaqueFrota();
        servicosIdentificacaoFrota() = ServicosIdentificacaoFrota();
        configClientes() = ConfigClientes();
        opcoesContaCorrente() = OpcoesContaCorrente();
        FichasTeste::TearDown();
    }
    void falha(const char* chave) {
        ASSERT_TRUE(GraveChaveINI(caminho(livro.pasta(), "FALHAS.INI"), "Falhas", chave, "S"));
    }
    // The next box (error or information) answered Ok, its text kept.
    void espereCaixa() { operador.responda(mrOk); }
    QString ultimoPedido() const { return operador.pedidos().isEmpty() ? QString() : operador.pedidos().last().texto; }

    FrotaRetaguarda livro;
    TCOMM comm;
    TabelaFrotaTeste* tabela;
    int esperas = 0;
    CadastroFrotaTeste cadastros;

private:
    static inline int contador_ = 0;
};

const QString NenhumaResposta = QString::fromUtf8("Não houve resposta do servidor para a solicitação!");

// Each request against the book: what it answers, what it refuses, and silence; the request
// file ends with the check digits of all before it, and neither file stays behind.
TEST_F(FrotaTeste, RequisicoesRespondidasRecusadasESemResposta) {
    RequisicoesFrota req(comm, 1900);
    struct Caso {
        const char* nome;
        const char* identificacao;
        const char* falha;  // switch of the book, or none
        bool ok;
        const char* chave;    // a key the answer carries
        const char* valor;
        const char* recusa;   // text of the refusal
        bool dialogo;         // the no-answer dialog
    } casos[] = {
        {"pelo codigo", "7001", nullptr, true, "CC_ASSOCIADO.INDEXFIELD", "11", "", false},
        {"pela placa", "abc-1234", nullptr, true, "CC_CLIENTE.PEMUGAS_CLIENTE_CODIGOBARRAS", "1001", "", false},
        {"desconhecido", "9999", nullptr, false, "", "", "Nenhum associado com código \"9999\" foi encontrado!", false},
        {"recusado", "7001", "RECUSA", false, "", "", "SERVIDOR DE CONTA CORRENTE INDISPONÍVEL NO MOMENTO.", false},
        {"sem resposta", "7001", "SEM_RESPOSTA", false, "", "", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.falha) falha(c.falha);
        if (c.dialogo) espereDialogo();
        QStringList resposta;
        QString recusa;
        esperas = 0;
        EXPECT_EQ(req.ConsulteAssociadoFrota(QString::fromUtf8(c.identificacao), resposta, recusa, false), c.ok);
        EXPECT_EQ(ChaveFrota(resposta, QString::fromLatin1(c.chave)), QString::fromLatin1(c.valor));
        EXPECT_EQ(recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(!dialogos.isEmpty() && dialogos.last().startsWith(NenhumaResposta), c.dialogo);
        if (c.dialogo) EXPECT_GT(esperas, 10) << "the till waited for the whole limit";
        dialogos.clear();
        QFile::remove(caminho(livro.pasta(), "FALHAS.INI"));
    }
    ASSERT_EQ(tabela->requisicoes.size(), 5);
    const QString r = tabela->requisicoes.first();
    const QString esperado = frmMain().VersaoSistema + QStringLiteral("\u00FE3\u00FE1900\u00FE7001");
    EXPECT_EQ(r, esperado + QStringLiteral("\u00FE") + ReturnCodigoVerificador(esperado, 2)) << "the whole file, nothing after";
    for (const QString& a : tabela->respostas) EXPECT_FALSE(QFile::exists(a)) << a.toStdString();
    EXPECT_TRUE(QDir(frmMain().PastaTemp).entryList({"*.TMP"}, QDir::Files).isEmpty());

    // The plate of a single customer comes as three lines: a plain answer, not a list.
    QStringList resposta;
    EXPECT_TRUE(req.ConsulteClientesPorPlaca(QStringLiteral("RIO-2020"), resposta));
    EXPECT_EQ(resposta.value(0), QStringLiteral("*LISTA_CLIENTES*"));

    // With fleet accounts off nothing is sent and the identification succeeds empty.
    opcoesContaCorrente().NovaContaCorrente = false;
    QString recusa;
    EXPECT_TRUE(req.ConsulteAssociadoFrota(QStringLiteral("7001"), resposta, recusa, true));
    EXPECT_TRUE(resposta.isEmpty());
    VendaFrota venda;
    EXPECT_TRUE(req.RegistreValeClienteFrota(venda, resposta, Valor::deInteiro(10)));
    EXPECT_EQ(tabela->requisicoes.size(), 6);
}

// The associate identified at the screen goes to the sale; his company's limit, used by a sale
// on account, leaves 123,45: a withdrawal of one cent more is refused by the dialog, the exact
// amount is registered by the back office and kept against the shift, and the book then has
// nothing left.
TEST_F(FrotaTeste, SaqueAteOCentavoDoLimite) {
    RequisicoesFrota req(comm, 1900);
    IdentificacaoFrota tela(req, 1900);
    tela.Prepare(false, true);
    tela.definaAssociadoID(QStringLiteral("7001"));
    tela.AssociadoIDExit();
    ASSERT_EQ(tela.CODAssociado, 11);
    EXPECT_EQ(tela.Cliente, QStringLiteral("TRANSPORTADORA RIO SUL"));
    EXPECT_EQ(tela.CODCliente, 1);
    EXPECT_EQ(tela.Disponivel, QStringLiteral("5.000,00"));
    EXPECT_TRUE(tela.placaSomenteLeitura);
    EXPECT_EQ(tela.Status, QStringLiteral("AUTORIZADO"));

    // Registration: the employee and his password, an odometer above the last one.
    operador.responda(mrOk);
    tela.btnOkClick();
    EXPECT_EQ(ultimoPedido(), QString::fromUtf8("Identifique o funcionário responsável por esta transação!"));
    tela.definaCodigo(QStringLiteral("7"));
    tela.CodVendedorExit();
    EXPECT_EQ(tela.responsavel.nome, QStringLiteral("GERENTE FROTA"));
    tela.definaSenha(QStringLiteral("4321"));
    tela.SenhaExit();
    tela.definaKm(QStringLiteral("152400"));
    RegistroFrota entregue;
    tela.entregue = [&](const RegistroFrota& r) {
        entregue = r;
        return true;
    };
    tela.btnOkClick();
    EXPECT_EQ(tela.resultado(), 11);
    EXPECT_EQ(entregue.associado, 11);
    EXPECT_EQ(ChaveFrota(entregue.dadosFrota, QStringLiteral("VENDA.RESPONSAVEL_CODIGOPEMU")), QStringLiteral("77"));
    EXPECT_EQ(entregue.cliente.leia<"CODIGOPEMU">(), 9002);

    // The sale on account uses all but 123,45.
    VendaFrota venda{1900, true, 11, entregue.dadosFrota, 12, QStringLiteral("ABC1234"), 152400};
    QStringList resposta;
    ASSERT_TRUE(req.RegistreValeClienteFrota(venda, resposta, TextoToValor(QStringLiteral("4876,55"))));
    EXPECT_EQ(ChaveFrota(resposta, QStringLiteral("CODIGO.TRANSACAO")), QStringLiteral("80001"));

    // The withdrawal from the limits panel, with the available limit asked again.
    IdentificacaoFrota limites(req, 1900);
    limites.definaAssociadoID(QStringLiteral("7001"));
    limites.AssociadoIDExit();
    ASSERT_EQ(limites.Disponivel, QStringLiteral("123,45"));
    limites.definaKm(QStringLiteral("152400"));
    limites.btnLimitesClick();
    ASSERT_TRUE(limites.pnLimites);
    servicosSaqueFrota().exibaSaque = [&](const QString& id, const QString& nome, Valor maximo, int32_t& indice) {
        TelaSaqueFrota d;
        d.Prepare(id, nome, maximo);
        EXPECT_EQ(d.SaqueMaximo, QStringLiteral("123,45"));
        d.definaCodigo(QStringLiteral("007"));
        d.CodVendedorExit();
        d.definaSenha(QStringLiteral("4321"));
        d.definaValor(QStringLiteral("123,46"));
        d.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_FALSE(d.fechado());
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Valor do saque NÃO pode ser superior ao limite disponível!"));
        d.definaValor(QStringLiteral("123,45"));
        d.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_TRUE(d.fechado());
        indice = d.indiceResponsavel();
        return d.valor();
    };
    QStringList comprovante;
    servicosSaqueFrota().comprovante = [&](const QStringList& l, bool) { comprovante = l; };
    espereDialogo();            // one cent above the limit
    operador.responda(mrYes);  // the confirmation
    espereDialogo();            // the success
    limites.FormKeyDown(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(limites.resultado(), -1) << "the withdrawal ends the identification";
    EXPECT_EQ(limites.nsuSaque(), 80002);
    EXPECT_TRUE(comprovante.contains(QStringLiteral("VALOR: R$ 123,45"))) << comprovante.join('|').toStdString();
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Saque de R$ 123,45 realizado com sucesso!")));

    EXPECT_EQ(linhas("select TRANSACAO_NSU, CLIENTE_PEMU, CLIENTE_INDEXFIELD, COD_CAIXA, VALOR_BRUTO, VALOR_LIQUIDO, "
                     "RESPONSAVEL_PEMU from SQCORT_MAIN"),
              QStringList{"80002|9002|1|1900|123,45|123,45|77"});
    QStringList saques;
    Valor bruto, liquido;
    ListeSaquesFrota(1900, saques, bruto, liquido);
    EXPECT_EQ(saques, QStringList{QStringLiteral("\u00FE1900\u00FE\u00FE80002\u00FE\u00FE9002\u00FE\u00FE1\u00FE\u00FE123,45\u00FE"
                                                 "\u00FE123,45\u00FE\u00FE77\u00FE")});
    EXPECT_EQ(ValorToTexto(bruto), QStringLiteral("123,45"));
    EXPECT_EQ(ValorToTexto(liquido), QStringLiteral("123,45"));
    ASSERT_TRUE(ListeSaquesFrotaDoCaixa(1900, saques));
    EXPECT_EQ(saques, QStringList{QStringLiteral("\u00FE38\u00FE\u00FE80002\u00FE")});
    // The withdrawal is its shift's movement while the current accounts are on.
    EXPECT_TRUE(TurnoTemMovimento(1900));
    opcoesContaCorrente().NovaContaCorrente = false;
    EXPECT_FALSE(TurnoTemMovimento(1900));
    opcoesContaCorrente().NovaContaCorrente = true;
    EXPECT_EQ(ValorToTexto(livro.saldo(1001)), QStringLiteral("5000,00"));

    // Nothing is left: the book refuses one cent, shown as it came, and no row is added.
    operador.responda(mrOk);
    QStringList linhasAssociado;
    QString recusa;
    ASSERT_TRUE(req.ConsulteAssociadoFrota(QStringLiteral("7001"), linhasAssociado, recusa, false));
    EXPECT_FALSE(req.RegistreSaqueFrota(linhasAssociado, 77, resposta, TextoToValor(QStringLiteral("0,01")), QStringLiteral("-"), 0));
    EXPECT_TRUE(ultimoPedido().contains(QString::fromUtf8("Limite disponível insuficiente"))) << ultimoPedido().toStdString();
    EXPECT_EQ(linhas("select count(*) from SQCORT_MAIN").value(0), QStringLiteral("1"));
    // The plate made only of the mask's dash went as an empty field.
    EXPECT_TRUE(tabela->requisicoes.last().contains(QStringLiteral("\u00FE0,01\u00FE4011\u00FE\u00FE0\u00FE\u00FE")))
        << tabela->requisicoes.last().toStdString();
}

// Both windows fit the small screens with every control in place.
TEST_F(FrotaTeste, TelasCabemNaTelaPequena) {
    RequisicoesFrota req(comm, 1900);
    IdentificacaoFrota logica(req, 1900);
    logica.definaAssociadoID(QStringLiteral("7001"));
    logica.AssociadoIDExit();
    logica.pnLimites = true;
    TfrmVendas_ClienteFrotaID tela(logica);
    tela.atualize();
    // While the limits panel is up the data fields take nothing typed; leaving it frees them.
    const char* campos[] = {"AssociadoID", "edtPlaca", "Km", "Requisicao", "Info", "CodVendedor", "SenhaResponsavel"};
    for (const char* nome : campos) {
        QLineEdit* e = tela.findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_TRUE(e->isReadOnly()) << nome;
    }
    const QString km = logica.Km, id = logica.AssociadoID;
    logica.definaKm(QStringLiteral("1"));
    logica.definaAssociadoID(QStringLiteral("9"));
    EXPECT_EQ(logica.Km, km);
    EXPECT_EQ(logica.AssociadoID, id);
    EXPECT_GT(logica.CODAssociado, 0);
    logica.LimitesExit();
    tela.atualize();
    EXPECT_FALSE(logica.pnLimites);
    EXPECT_FALSE(tela.findChild<QLineEdit*>(QStringLiteral("Km"))->isReadOnly());
    logica.definaKm(QStringLiteral("152400"));
    EXPECT_EQ(logica.Km, "152400");
    logica.pnLimites = true;
    tela.atualize();
    TelaSaqueFrota saque;
    saque.Prepare(QStringLiteral("7001"), QStringLiteral("CARLOS ALVES"), Valor::deInteiro(100));
    TfrmVendas_ClienteFrota_Saque dialogo(saque);
    for (QWidget* w : {static_cast<QWidget*>(&tela), static_cast<QWidget*>(&dialogo)})
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            w->show();
            DimensioneJanela(w, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(w), QStringList()) << w->objectName().toStdString();
            EXPECT_EQ(ControlesForaDaJanela(w), QStringList()) << w->objectName().toStdString();
            EXPECT_EQ(RotulosCortados(w), QStringList()) << w->objectName().toStdString();
        }
}

// A withdrawal the back office registered whose row could not be written stays noted, is
// written once the database takes it, and never twice.
TEST_F(FrotaTeste, SaqueNaoGravadoFicaAnotadoAteEntrarNoTurno) {
    rode(QStringLiteral("CREATE EXCEPTION E_SQCORT_FALHA 'falha'"));
    rode(QStringLiteral("CREATE TRIGGER T_SQCORT_FALHA FOR SQCORT_MAIN BEFORE INSERT AS BEGIN EXCEPTION E_SQCORT_FALHA; END"));
    SaqueFrota s;
    s.nsu = 80077;
    s.clientePemu = 9002;
    s.clienteIndex = 1;
    s.turno = 1901;
    s.responsavelPemu = 77;
    s.bruto = s.liquido = TextoToValor(QStringLiteral("250,10"));
    operador.responda(mrOk);
    EXPECT_FALSE(GraveSaqueFrota(s));
    EXPECT_TRUE(QFile::exists(ArquivoSaquesFrotaPendentes()));
    EXPECT_FALSE(RegistreSaquesFrotaPendentes(1901)) << "the closing of that shift waits";
    EXPECT_TRUE(RegistreSaquesFrotaPendentes(1902));
    rode(QStringLiteral("DROP TRIGGER T_SQCORT_FALHA"));
    rode(QStringLiteral("DROP EXCEPTION E_SQCORT_FALHA"));

    QStringList saques;
    Valor bruto, liquido;
    ListeSaquesFrota(1901, saques, bruto, liquido);
    EXPECT_EQ(saques.size(), 1);
    EXPECT_EQ(ValorToTexto(bruto), QStringLiteral("250,10"));
    EXPECT_FALSE(QFile::exists(ArquivoSaquesFrotaPendentes()));
    // Noted again (a till killed after the row, before the note was cleared): still one row.
    ASSERT_TRUE(anexeLinha(ArquivoSaquesFrotaPendentes(), QStringLiteral("80077;9002;1;1901;77;250,1000;250,1000")));
    EXPECT_TRUE(RegistreSaquesFrotaPendentes(1901));
    EXPECT_EQ(linhas("select count(*) from SQCORT_MAIN where TRANSACAO_NSU=80077").value(0), QStringLiteral("1"));
}

// F10, F9 and F8 of an identified associate: the history and the special prices handed to their
// displays, the cheque consultation of the company's document; nothing before an associate.
TEST_F(FrotaTeste, HistoricoPrecosEspeciaisEConsultaDoAssociado) {
    RequisicoesFrota req(comm, 1900);
    IdentificacaoFrota tela(req, 1900);
    tela.Prepare(false, true);
    QStringList chamadas;
    ServicosIdentificacaoFrota& s = servicosIdentificacaoFrota();
    s.ExibaHistoricoConsumo = [&](int32_t cliente, Valor documento, const QString& placa, int32_t i1, int32_t f1, int32_t i2,
                                  int32_t f2, const QString& dados, const QString& pdv) {
        // The program's day numbers of a month and of 160 days before today, and of today.
        const QDate hoje = relogio().agora().date();
        const auto dia = [&](int antes) { return DataToDiaSerial(hoje.addDays(-antes).toString(QStringLiteral("dd/MM/yyyy"))); };
        chamadas << QStringLiteral("historico|%1|%2|%3|%4|%5")
                        .arg(cliente)
                        .arg(ValorToTexto(documento), placa)
                        .arg(i1 == dia(31) && f1 == dia(0) && i2 == dia(160) && f2 == dia(0))
                        .arg(dados == frmMain().PastaDados && pdv == frmMain().PastaPDV);
    };
    s.ExibaTabelaPrecosEspeciais = [&](const QString& cliente, const QString& chaves, const QString& conjuntos, const QString& itens,
                                       const QString&, const QString&) {
        chamadas << QStringLiteral("precos|") + cliente + QStringLiteral("|%1").arg(!(chaves + conjuntos + itens).isEmpty());
    };
    int32_t resultadoConsulta = 0;
    s.ConsulteCheque = [&](Valor documento, const QString& nome, const QString& info, const QString& placa, int32_t cliente) {
        chamadas << QStringLiteral("cheque|%1|%2|%3|%4|%5").arg(ValorToTexto(documento), nome, placa).arg(cliente).arg(!info.isEmpty());
        return resultadoConsulta;
    };
    // The company's table: one item rule.
    RegGrupoPrecoProduto regra;
    regra.grave<"GRUPO">(1);
    regra.grave<"TIPO">(0);
    regra.grave<"CODIGO">(4321);
    regra.grave<"REGRA">(QStringLiteral("DP"));
    regra.grave<"VALOR">(Valor::deInteiro(10));
    if (!ClientePossuiTabelaPrecoEspecial(9002)) ASSERT_EQ(GraveGrupoPrecoProduto(regra), 0);
    for (int tecla : {Qt::Key_F10, Qt::Key_F9, Qt::Key_F8}) tela.FormKeyDown(tecla, Qt::NoModifier);
    EXPECT_TRUE(chamadas.isEmpty()) << "the three keys wait for an associate";

    tela.definaAssociadoID(QStringLiteral("7001"));
    tela.AssociadoIDExit();
    ASSERT_EQ(tela.CODAssociado, 11);
    ASSERT_TRUE(tela.botoesConsulta);
    configClientes().HistoricoConsumo = false;
    operador.responda(mrOk);
    tela.FormKeyDown(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(ultimoPedido(), QString::fromUtf8("O acesso a esta opção está bloqueado nas configurações do sistema.\rPara "
                                                "liberá-lo, acesse \"utilitários > configurações > clientes cadastrados\"."));
    configClientes().HistoricoConsumo = true;
    tela.FormKeyDown(Qt::Key_F10, Qt::NoModifier);
    tela.FormKeyDown(Qt::Key_F9, Qt::NoModifier);
    tela.FormKeyDown(Qt::Key_F8, Qt::NoModifier);
    EXPECT_EQ(chamadas, QStringList({QStringLiteral("historico|1|11222333000181,00|ABC1234|1|1"),
                                     QStringLiteral("precos|TRANSPORTADORA RIO SUL|1"),
                                     QStringLiteral("cheque|11222333000181,00|TRANSPORTADORA RIO SUL|ABC1234|1|1")}));
    EXPECT_EQ(tela.foco, IdentificacaoFrota::Campo::AssociadoID) << "a consultation not made";

    // The document's checks before a consultation; with the limits panel F8 is the deposit.
    struct Caso {
        const char* documento;
        const char* mensagem;
    };
    const Caso casos[] = {{"", "Para realizar a consulta é necessário um CPF/CNPJ cadastrado para o cliente!"},
                          {"11.222.333/0001-82", "O CPF/CNPJ não é válido para realização da consulta!"}};
    for (const Caso& c : casos) {
        tela.CNPJ = QString::fromUtf8(c.documento);
        operador.responda(mrOk);
        tela.FormKeyDown(Qt::Key_F8, Qt::NoModifier);
        EXPECT_EQ(ultimoPedido(), QString::fromUtf8(c.mensagem));
    }
    // Neither a company nor a document: no history.
    tela.CODCliente = 0;
    tela.CNPJ.clear();
    operador.responda(mrOk);
    tela.FormKeyDown(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(ultimoPedido(), QString::fromUtf8("Selecione/identifique um cliente para a exibição de seu histórico de consumo!"));
    EXPECT_EQ(chamadas.size(), 3);

    // An associate without a vehicle of his own picks one of the company's registered plates.
    IdentificacaoFrota semVeiculo(req, 1900);
    semVeiculo.Prepare(false, true);
    semVeiculo.definaAssociadoID(QStringLiteral("7002"));
    semVeiculo.AssociadoIDExit();
    ASSERT_EQ(semVeiculo.CODAssociado, 12);
    EXPECT_FALSE(semVeiculo.PlacaEnter()) << "plates are free by default";
    configClientes().SomentePlacasCadastradas = true;
    ASSERT_TRUE(semVeiculo.PlacaEnter());
    ASSERT_EQ(semVeiculo.ListaPlacas_Cliente.size(), 1);
    semVeiculo.ListaPlacasEnter(0);
    EXPECT_EQ(semVeiculo.edtPlaca, QStringLiteral("ABC-1234"));
    EXPECT_EQ(semVeiculo.DescricaoVeiculo, QStringLiteral("CAMINHAO VOLVO"));
    EXPECT_EQ(semVeiculo.foco, IdentificacaoFrota::Campo::Km);
    EXPECT_FALSE(tela.PlacaEnter()) << "a vehicle's own plate is fixed";
}

}  // namespace
