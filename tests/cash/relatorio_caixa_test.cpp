// The cash report of a shift: the closing's shift (with its movements, calibration, cheque and a
// discounted coupon) closed and printed through the closing's hook at 40 and 48 columns, section
// by section against the golden texts, its PDF read back with pdftotext; a shift without entries
// and a shift whose only coupon was cancelled.
#include "caixa_fixture.h"

#include "common/abertura_pdf.h"
#include "fechamento_fixture.h"

#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "closing/fechamento_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/sangrias.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "registry/formas/formas_pagamento.h"
#include "closing/relatorio/relatorio_impressao.h"
#include "closing/relatorio/forms/frmcaixa_resumo.h"
#include "closing/relatorio/forms/frmrelatorio_caixa.h"
#include "closing/relatorio/resumo_turno.h"
#include "cash/relatorio/venda_produtos_turno.h"
#include "closing/relatorio/resumo_caixa_periodo.h"
#include "closing/relatorio/forms/frmreport_resumocaixa.h"
#include <QListWidget>
#include <tuple>
#include <vector>
#include "common/arquivos_opcoes.h"
#include "common/system_ini.h"
#include "cash/config_caixa.h"
#include "cash/lista_caixas.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "data/records/layouts_produtos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "data/transacao.h"
#include "data/consulta.h"
#include "data/bd.h"
#include "common/impressoras_relatorio.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_vale_frete.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/registros_ordenados.h"
#include "support/janelas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace {

using namespace FixtureFechamento;

Valor vr(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

// The management report as the fiscal printer received it.
class ImpressoraRelatorioTeste final : public ImpressoraFiscalRelatorios {
public:
    QList<QStringList> impressos;
    int resultado = 0;
    int ImprimaRelatorioGerencial(const QStringList& linhas, int) override {
        impressos << linhas;
        return resultado;
    }
    void MostraErro(int) override {}
    bool TrateRetorno() override { return true; }
};

void graveRegistro(const QString& arquivo, const char* dados, int tamanho) {
    ASSERT_EQ(GraveRegistroOrdenado(arquivo, dados, tamanho, true), 0) << arquivo.toStdString();
}

template <class T>
void graveRaw(QByteArray& r, int posicao, T valor) {
    memcpy(r.data() + posicao, &valor, sizeof valor);
}

// The sections of a report by title ("=...( TITLE )...="), the header under "CABECALHO".
QMap<QString, QStringList> secoes(const QStringList& linhas) {
    static const QRegularExpression titulo(QStringLiteral("^=+\\( (.*) \\)=+$"));
    QMap<QString, QStringList> mapa;
    QString atual = QStringLiteral("CABECALHO");
    for (const QString& l : linhas) {
        const QRegularExpressionMatch m = titulo.match(l);
        if (m.hasMatch()) {
            atual = m.captured(1);
            while (mapa.contains(atual)) atual += u'+';
        }
        mapa[atual] << l;
    }
    return mapa;
}

QStringList leiaGabarito(const QString& nome) {
    QFile f(QStringLiteral(PDV_PASTA_GABARITOS_CAIXA) + u'/' + nome);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

QStringList leiaGabarito(int largura) { return leiaGabarito(QStringLiteral("relatorio_caixa_%1.txt").arg(largura)); }

void guardeAtual(const QString& nome, const QStringList& linhas) {
    QFile f(QDir::tempPath() + u'/' + nome + QStringLiteral(".atual.txt"));
    if (f.open(QIODevice::WriteOnly)) f.write((linhas.join(u'\n') + u'\n').toUtf8());
}

QString normalizado(const QString& texto) { return texto.simplified(); }

class RelatorioCaixaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        InstaleConfiguracao();
        instaleImpressoraFiscalRelatorios(&impressora);
        // The closing opens its report's PDF in the desktop's viewer: here an opener that takes it.
        instaleAbridorPDF(QStringLiteral("true"));
        cadastros.listaFuncionarios = {{1, false, 7, 70, QStringLiteral("JOSE DA SILVA")},
                                       {2, false, 8, 80, QStringLiteral("MARIA SOUZA")}};
    }
    void TearDown() override {
        instaleAbridorPDF({});
        instaleImpressoraFiscalRelatorios(nullptr);
        servicosFechamento() = ServicosFechamento();
        configFechamento() = ConfigFechamento();
        frmMain().PortaECF = 0;
        frmMain().ColunasECF = 40;
        CaixaTest::TearDown();
    }

    // What the closing's shift carries besides its sales: forms, a withdrawal with a note, a
    // supply, an expense, a revenue, a calibration, a cheque and a coupon with a discount.
    void acrescenteMovimentos(int32_t turno) {
        const EstadoMain& e = frmMain();
        const struct {
            int32_t chave;
            const char* nome;
            int tipo;
        } formas[] = {{1, "DINHEIRO", 1}, {2, "CARTAO", 4}, {3, "CHEQUE", 2}, {4, "VALE CLIENTE", 7}};
        for (const auto& f : formas) {
            RegFormaPagamento r;
            r.grave<"INDEXFIELD">(f.chave);
            if (f.chave == 4) r.grave<"CODIGOPEMU">(1000);
            r.grave<"DESCRICAO">(QString::fromLatin1(f.nome));
            r.grave<"TIPO">(uint16_t(f.tipo));
            ASSERT_EQ(GraveFormaPagamento(r), 0);  // in place of the closing fixture's form of that key
        }
        RegSangria s;
        s.grave<"COD_CAIXA">(turno);
        s.grave<"TIPO">(int16_t(0));
        s.grave<"HORA">(600);
        s.grave<"VALOR">(vr("200"));
        s.grave<"CODPEMU_FUNCIONARIO">(70);
        s.grave<"OBSERVACAO">(QStringLiteral("COFRE"));
        ASSERT_EQ(GraveRegistroSangria(s), 0);
        s.grave<"TIPO">(int16_t(1));
        s.grave<"HORA">(420);
        s.grave<"VALOR">(vr("50"));
        s.grave<"CODPEMU_FUNCIONARIO">(80);
        s.grave<"OBSERVACAO">(QString());
        ASSERT_EQ(GraveRegistroSangria(s), 0);
        RegDespesa tipo;
        tipo.grave<"INDEXFIELD">(5);
        tipo.grave<"DESCRICAO">(QStringLiteral("LIMPEZA"));
        graveRegistro(ArquivoDespesas(), tipo.dados(), RegDespesa::Tamanho);
        RegDespesaPDV d;
        d.grave<"COD_CAIXA">(turno);
        d.grave<"COD_DESPESA">(5);
        d.grave<"OBSERVACAO">(QStringLiteral("MATERIAL"));
        d.grave<"VALOR">(vr("15"));
        d.grave<"CODPEMU_OPERADOR">(70);
        graveRegistro(ArquivoDespesasPDV(), d.dados(), RegDespesaPDV::Tamanho);
        QByteArray tipoReceita(44, '\0');
        graveRaw(tipoReceita, 0, int32_t(3));
        tipoReceita[12] = 7;
        memcpy(tipoReceita.data() + 13, "ALUGUEL", 7);
        graveRegistro(caminho(e.PastaDados, "W6169193.DAT"), tipoReceita.constData(), 44);
        QByteArray receita(116, '\0');
        graveRaw(receita, 0, turno);
        graveRaw(receita, 24, int32_t(3));
        graveRaw(receita, 84, int32_t(1));
        graveRaw(receita, 104, vr("10").bruto());
        graveRaw(receita, 112, int32_t(70));
        graveRegistro(caminho(e.PastaPDV, "W6169194.DAT"), receita.constData(), 116);
        // A customer's payment on account, in cash.
        QByteArray pagamento(112, '\0');
        graveRaw(pagamento, 0, turno);
        pagamento[4] = 10;
        memcpy(pagamento.data() + 5, "15/12/2026", 10);
        pagamento[15] = 5;
        memcpy(pagamento.data() + 16, "09:15", 5);
        pagamento[32] = 28;
        memcpy(pagamento.data() + 33, "TRANSPORTADORA RIO GRANDE SA", 28);
        graveRaw(pagamento, 80, int32_t(1));
        graveRaw(pagamento, 104, vr("80").bruto());
        graveRegistro(caminho(e.PastaPDV, "PGTO_CLIENTE.DAT"), pagamento.constData(), 112);
        // Two fleet withdrawals, one of a customer the till no longer has.
        RegCliente cliente;
        cliente.grave<"INDEXFIELD">(1);
        cliente.grave<"CODIGOPEMU">(9002);
        cliente.grave<"NOME">(QStringLiteral("TRANSPORTADORA RIO SUL"));
        graveRegistro(caminho(e.PastaDados, "CLIENTES.DAT"), cliente.dados(), RegCliente::Tamanho);
        rode({QStringLiteral("insert into SQCORT_MAIN (TRANSACAO_NSU, CLIENTE_PEMU, CLIENTE_INDEXFIELD, COD_CAIXA, VALOR_BRUTO, "
                             "VALOR_LIQUIDO, RESPONSAVEL_PEMU) values (80010, 9002, 1, %1, 150, 150, 70)").arg(turno),
              QStringLiteral("insert into SQCORT_MAIN (TRANSACAO_NSU, CLIENTE_PEMU, CLIENTE_INDEXFIELD, COD_CAIXA, VALOR_BRUTO, "
                             "VALOR_LIQUIDO, RESPONSAVEL_PEMU) values (80005, 9100, 9, %1, 1234.56, 1234.56, 70)").arg(turno)});
        QByteArray afericao(332, '\0');
        graveRaw(afericao, 0, turno);
        graveRaw(afericao, 4, vr("20").bruto());
        graveRaw(afericao, 12, int32_t(1));
        graveRaw(afericao, 276, int32_t(70));
        graveRegistro(caminho(e.PastaPDV, "AFERICAO.DAT"), afericao.constData(), 332);
        acrescenteFaturas(turno);
        RegIndiceCaixaCheque cx;
        cx.grave<"CAIXA">(turno);
        cx.grave<"CODIGO">(9);
        graveRegistro(caminho(e.PastaPDV, "P6169001.CX"), cx.dados(), RegIndiceCaixaCheque::Tamanho);
        // A water sold to an unregistered customer with 1,00 off the coupon and 0,50 off the item.
        const int32_t chave = turno % 1000 * 100 + 6;
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"COD_CAIXA">(turno);
        c.grave<"NUMERO_COO">(6);
        c.grave<"CLIENTE_NOME">(QStringLiteral("POSTO AZUL"));
        c.grave<"VENDEDOR_COD">(2);
        c.grave<"TOTAL">(vr("7,5"));
        c.grave<"DESCACRES">(vr("-1"));
        graveRegistro(caminho(e.PastaPDV, "CUPOM.DAT"), c.dados(), RegCupom::Tamanho);
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        p.grave<"PRODUTO_COD">(20);
        p.grave<"PRODUTO_FIGURACAO">(QStringLiteral("AGUA MINERAL"));
        p.grave<"PRECO_VENDA">(vr("4,5"));
        p.grave<"QUANTIDADE">(vr("2"));
        p.grave<"TOTAL">(vr("9"));
        p.grave<"DESCACRES_ITEM">(vr("-0,5"));
        graveRegistro(caminho(e.PastaPDV, "CUPOM_PRODUTOS.DAT"), p.dados(), RegCupomProduto::Tamanho);
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(turno);
        l.grave<"TIPO">(0);
        l.grave<"CODIGO_TIPO">(chave);
        l.grave<"VALOR">(vr("7,5"));
        for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
        l.grave<"FORMAPG">(1, 0);
        l.grave<"VALOR_FORMAPG">(vr("7,5"), 0);
        graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
    }

    // A freight-voucher exchange of the shift whose change went as a change cheque and cash,
    // and another's cheque, deleted, that counts nothing.
    void acrescenteValeFrete(int32_t turno) {
        const int32_t chave = turno * 10 + 1;
        QFile::remove(caminho(frmMain().PastaPDV, "W6169123A.TRC"));
        for (const auto& [tipo, valor, excluido] : {std::tuple{1, "30", false}, std::tuple{2, "120,5", false}, std::tuple{2, "99", true}}) {
            RegTrocoValeFrete t;
            t.grave<"INDEXFIELD">(chave);
            t.grave<"DELETED">(excluido);
            t.grave<"TIPO">(int16_t(tipo));
            t.grave<"VALOR">(vr(valor));
            graveRegistro(caminho(frmMain().PastaPDV, "W6169123A.TRC"), t.dados(), RegTrocoValeFrete::Tamanho);
        }
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(turno);
        l.grave<"TIPO">(TipoLancamento::ValeFrete);
        l.grave<"CODIGO_TIPO">(chave);
        l.grave<"VALOR">(vr("150,5"));
        l.grave<"DC">(1);
        for (int i = 0; i < 4; ++i) l.grave<"FORMAPG">(-1, i);
        graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
    }

    // A value exchange of the shift: a cheque of 100,00 given back as 60,00 in cash and a change
    // cheque of 40,00, with the exchange switched on.
    void acrescenteTroca(int32_t turno) {
        ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, "WC6169099.PEMU"), QStringLiteral("OP99_TROCA_VALORES_ATIVA=T")));
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        ASSERT_TRUE(t->inicie());
        const QString dia = QString::number(DataToDiaSerial(QStringLiteral("15/12/2026")));
        for (const QString& sql :
             {QStringLiteral("insert into TROCA_VALORES_MAIN values (%1, %2, 1, 70, 0, %3, 600)").arg(turno).arg(turno).arg(dia),
              QStringLiteral("insert into TROCA_VALORES_RECEBIMENTOS values (%1, 1, 3, 3, 3, 100, 0, 0)").arg(turno),
              QStringLiteral("insert into TROCA_VALORES_TROCO values (%1, 1, 1, 1, 1, 60, 0, 0)").arg(turno),
              QStringLiteral("insert into TROCA_VALORES_TROCO values (%1, 2, 12, 996, 1003, 40, 1, 9)").arg(turno)}) {
            q->definaSQL(sql);
            ASSERT_TRUE(q->execute()) << sql.toStdString();
        }
        ASSERT_TRUE(t->confirme());
    }

    // Invoices received in the shift: two of a customer paid in cash and by card (José), one of a
    // customer no longer registered (Maria); a receipt whose invoices cannot be read and one deleted
    // since are not listed, and the others still are.
    void acrescenteFaturas(int32_t turno) {
        const EstadoMain& e = frmMain();
        RegCliente cliente;
        cliente.grave<"INDEXFIELD">(5);
        cliente.grave<"NOME">(QStringLiteral("AUTO PECAS SUL LTDA"));
        graveRegistro(caminho(e.PastaDados, "CLIENTES.DAT"), cliente.dados(), RegCliente::Tamanho);
        const struct {
            int32_t numero, funcionarioPemu, cliente;
            bool excluido;
        } recibos[] = {{30, 70, 5, false}, {31, 70, 5, false}, {32, 80, 9, false}, {33, 70, 5, true}};
        for (const auto& d : recibos) {
            RegReciboCaixa cx;
            cx.grave<"COD_CAIXA">(turno);
            cx.grave<"RECIBO">(d.numero);
            graveRegistro(caminho(e.PastaDados, "W6169069REC.CX"), cx.dados(), RegReciboCaixa::Tamanho);
            RegReciboFatura r;
            r.grave<"CODIGO">(d.numero);
            r.grave<"DELETED">(d.excluido);
            r.grave<"COD_CAIXA">(turno);
            r.grave<"FUNCIONARIO_CODPEMU">(d.funcionarioPemu);
            r.grave<"CLIENTE">(d.cliente);
            graveRegistro(caminho(e.PastaDados, "W6169069REC.DAT"), r.dados(), RegReciboFatura::Tamanho);
        }
        const struct {
            int32_t recibo, numero;
            const char *valor, *total;
        } faturas[] = {{31, 4031, "100", "104,5"}, {31, 4032, "55", "55"}, {32, 77, "12", "12"}, {33, 90, "40", "40"}};
        for (const auto& f : faturas) {
            RegFaturaRecibo d;
            d.grave<"RECIBO">(f.recibo);
            d.grave<"NUMERO">(Valor::deInteiro(f.numero));
            d.grave<"VALOR">(vr(f.valor));
            d.grave<"TOTAL">(vr(f.total));
            graveRegistro(caminho(e.PastaDados, "W6169069D.DAT"), d.dados(), RegFaturaRecibo::Tamanho);
        }
        const struct {
            int32_t recibo, forma;
            const char* valor;
        } pagamentos[] = {{31, 1, "100"}, {31, 2, "59,5"}, {32, 1, "12"}, {33, 1, "40"}};
        for (const auto& p : pagamentos) {
            RegPagamentoRecibo r;
            r.grave<"RECIBO">(p.recibo);
            r.grave<"FORMAPG">(p.forma);
            r.grave<"VALOR">(vr(p.valor));
            graveRegistro(caminho(e.PastaDados, "W6169069P.DAT"), r.dados(), RegPagamentoRecibo::Tamanho);
        }
    }

    // The closing's items named as the till names them: product, text and unit price.
    void nomeieItens() {
        auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"), RegCupomProduto::Tamanho);
        ASSERT_TRUE(a);
        for (int64_t i = 0; i < a->quantidade(); ++i) {
            RegCupomProduto p;
            ASSERT_TRUE(a->posicione(i) && a->leia(p.dados()));
            if (!p.leia<"PRODUTO_FIGURACAO">().trimmed().isEmpty()) continue;
            const bool combustivel = p.leia<"TIPOITEM">() == 1;
            const int32_t produto = !combustivel ? 20 : p.leia<"BICO_COD">() == 1 ? 10 : 11;
            p.grave<"PRODUTO_COD">(produto);
            p.grave<"PRODUTO_FIGURACAO">(produto == 20 ? QStringLiteral("AGUA MINERAL") : produto == 10 ? QStringLiteral("GASOLINA COMUM")
                                                                                              : QStringLiteral("OLEO DIESEL"));
            p.grave<"PRECO_VENDA">(produto == 20 ? vr("4,5") : produto == 10 ? vr("6") : vr("5"));
            p.grave<"VENDEDOR_CODPEMU">(uint16_t(combustivel ? 70 : 80));
            ASSERT_TRUE(a->posicione(i) && a->grave(p.dados()));
        }
    }

    // The shift closed by the closing, which prints the report (and shows it when told the printer
    // refuses it).
    QStringList fecheEImprima(int32_t turno, int largura, bool preview = false) {
        frmMain().ColunasECF = uint16_t(largura);
        frmMain().PortaECF = 1;
        configFechamento().ImprimirRelatorioCaixaAoFechar = true;
        operador.conduza(TfrmFormasPgto_DetalharValor::NomeForma, DeclareValores).responda(mrYes).responda(mrOk);
        operador.responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, ConfirmeValor).responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, ConfirmeValor).responda(mrYes);
        operador.responda(mrYes);
        if (preview)
            operador.conduza(TfrmRelatorioCaixa::NomeForma, [this](QDialog&) {
                ++previews;
                return int(mrOk);
            });
        operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso! ... O relatório do caixa ..."
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(turno);
        if (!f) return {QStringLiteral("sem fechamento")};
        DigiteEncerrantes(*f);
        if (f->btnOkClick() != FechamentoCaixa::Fim::Fechado) return {QStringLiteral("nao fechou")};
        ultimaFala = operador.pedidos().isEmpty() ? QString() : operador.pedidos().last().texto;
        return impressora.impressos.isEmpty() ? QStringList() : impressora.impressos.last();
    }

    ImpressoraRelatorioTeste impressora;
    int previews = 0;
    QString ultimaFala;  // what the operator was told last
};

// The closed shift's report, section by section, at both widths of the fiscal printers; its
// PDF carries the same totals.
TEST_F(RelatorioCaixaTest, RelatorioDoFechamentoIgualAoGabaritoEmCadaLargura) {
    const int32_t turno = 1500;
    for (int largura : {40, 48}) {
        SCOPED_TRACE(largura);
        ApagueArquivos();
        for (const QString& nome : {ArquivoSangrias(), ArquivoDespesas(), ArquivoDespesasPDV(),
                                    caminho(frmMain().PastaDados, "FORMASPG.DAT"), caminho(frmMain().PastaDados, "W6169193.DAT"),
                                    caminho(frmMain().PastaPDV, "W6169194.DAT"), caminho(frmMain().PastaPDV, "AFERICAO.DAT"),
                                    caminho(frmMain().PastaPDV, "P6169001.CX"),
                                    caminho(frmMain().PastaPDV, "PGTO_CLIENTE.DAT"),
                                    caminho(frmMain().PastaDados, "CLIENTES.DAT"), caminho(frmMain().PastaDados, "W6169069REC.CX"),
                                    caminho(frmMain().PastaDados, "W6169069REC.DAT"), caminho(frmMain().PastaDados, "W6169069D.DAT"),
                                    caminho(frmMain().PastaDados, "W6169069P.DAT")})
            QFile::remove(nome);
        PrepareEstacao(estacao.pasta(), turno + largura);
        acrescenteMovimentos(turno + largura);
        acrescenteValeFrete(turno + largura);
        acrescenteTroca(turno + largura);
        nomeieItens();
        const QStringList linhas = fecheEImprima(turno + largura, largura);
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_EQ(previews, 0);
        for (const QString& l : linhas)
            EXPECT_LE(l.size(), largura) << l.toStdString();
        const QMap<QString, QStringList> atual = secoes(linhas), esperado = secoes(leiaGabarito(largura));
        if (atual != esperado) guardeAtual(QStringLiteral("relatorio_caixa_%1").arg(largura), linhas);
        EXPECT_EQ(atual.keys(), esperado.keys());
        for (auto s = esperado.cbegin(); s != esperado.cend(); ++s) EXPECT_EQ(atual.value(s.key()), *s) << s.key().toStdString();

        const QString pdf = ArquivoPdfRelatorioCaixa(turno + largura);
        ASSERT_TRUE(QFile::exists(pdf));
        // The closing's last word says where the report is.
        EXPECT_EQ(ultimaFala, QStringLiteral("Caixa PISTA (turno %1) FECHADO com sucesso!\r\rO relatório do caixa foi impresso "
                                             "e está em\r%2")
                                  .arg(turno + largura)
                                  .arg(QDir::toNativeSeparators(pdf)));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString texto = normalizado(QString::fromUtf8(p.readAllStandardOutput()));
        // Every line that carries something, totals included, reads back from the PDF, in order.
        int desde = 0, totais = 0;
        for (const QString& l : linhas) {
            const QString n = normalizado(l);
            if (n.isEmpty()) continue;
            const int achado = int(texto.indexOf(n, desde));
            EXPECT_GE(achado, 0) << l.toStdString();
            if (achado >= 0) desde = achado + int(n.size());
            if (l.contains(QStringLiteral("TOTAL"))) ++totais;
        }
        EXPECT_GE(totais, 8);
        QFile::remove(pdf);
    }
}

// The same shift's report with the withdrawals' collection on (a collection of the shift stored):
// the cash form goes out of the forms' balance as its withdrawals, and the result block weighs
// what was received and withdrawn against the sales and receipts.
TEST_F(RelatorioCaixaTest, RelatorioComSangriaEColetaIgualAoGabarito) {
    constexpr int32_t turno = 1600;
    constexpr int largura = 48;
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169048.PEMU"), caminho(frmMain().PastaDados, "WC6169048.PEMU"), {"ATIVO=T"}));
    PrepareEstacao(estacao.pasta(), turno);
    acrescenteMovimentos(turno);
    acrescenteValeFrete(turno);
    acrescenteTroca(turno);
    nomeieItens();
    rode({QStringLiteral("insert into COLETA_SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, VALOR_TOTAL) "
                         "values (1, %1, 0, 200)").arg(turno)});
    const QStringList linhas = fecheEImprima(turno, largura);
    ASSERT_FALSE(linhas.isEmpty());
    for (const QString& l : linhas) EXPECT_LE(l.size(), largura) << l.toStdString();
    const QString nome = QStringLiteral("relatorio_caixa_coleta_%1.txt").arg(largura);
    const QMap<QString, QStringList> atual = secoes(linhas), esperado = secoes(leiaGabarito(nome));
    if (atual != esperado) guardeAtual(nome, linhas);
    EXPECT_EQ(atual.keys(), esperado.keys());
    for (auto s = esperado.cbegin(); s != esperado.cend(); ++s) EXPECT_EQ(atual.value(s.key()), *s) << s.key().toStdString();
    // The result is there, whichever it is.
    const QStringList apuracao = atual.value(QString::fromUtf8("APURAÇÃO DO CAIXA"));
    EXPECT_EQ(apuracao.filter(QRegularExpression("^(SOBRA DE CAIXA|FALTA DE CAIXA|RESULTADO DO CAIXA) ")).size(), 1)
        << apuracao.join(u'\n').toStdString();
}

// The shift summary counts the entries: sales, the cancelled one, supply, payment, withdrawals
// net of the expense, and the cash in hand net of both; its window fits the small screens and
// F2 opens the cash report's preview, whose F2 saves the PDF and F9 prints.
TEST_F(RelatorioCaixaTest, ResumoDoTurnoEPreviewDoRelatorio) {
    const int32_t t = 1560;
    PrepareEstacao(estacao.pasta(), t);
    acrescenteMovimentos(t);
    configCaixa().ExibirValorEmMaos = true;
    configCaixa().AvisarSangria = true;
    configCaixa().SangriaValor = vr("900");
    ResumoTurno r;
    ASSERT_TRUE(r.Carregue(t, QStringLiteral("PISTA"), QStringLiteral("JOSE DA SILVA")));
    EXPECT_EQ(ValorToTexto(r.Abertura), "100,00");
    EXPECT_EQ(ValorToTexto(r.Vendas), "871,00");
    EXPECT_EQ(r.QdeVendas, 5);
    EXPECT_EQ(r.QdeCancelados, 1);
    EXPECT_EQ(ValorToTexto(r.Reforcos), "50,00");
    EXPECT_EQ(ValorToTexto(r.PgtoCli), "80,00");
    EXPECT_EQ(ValorToTexto(r.Total), "1011,00");
    EXPECT_EQ(r.QdeTotal, 10);
    EXPECT_EQ(ValorToTexto(r.Despesas), "15,00");
    EXPECT_EQ(ValorToTexto(r.Sangrias), "185,00");
    EXPECT_EQ(ValorToTexto(r.Maos), "911,00");
    EXPECT_TRUE(r.MaosEmAlerta);
    EXPECT_TRUE(r.Relatorio.contains(CentralizeTitulo(QStringLiteral("FORMAS DE PAGAMENTO RECEBIDAS"), 40)));

    auto* forma = new TfrmCaixa_Resumo(r);
    forma->show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(forma, tamanho);
        EXPECT_TRUE(ControlesForaDeLayout(forma).isEmpty()) << ControlesForaDeLayout(forma).join(", ").toStdString();
        EXPECT_TRUE(ControlesForaDaJanela(forma).isEmpty()) << ControlesForaDaJanela(forma).join(", ").toStdString();
        EXPECT_TRUE(RotulosCortados(forma).isEmpty()) << RotulosCortados(forma).join(", ").toStdString();
        EXPECT_TRUE(BotoesCortados(forma).isEmpty()) << BotoesCortados(forma).join(", ").toStdString();
    }
    ASSERT_TRUE(forma->maos());
    EXPECT_EQ(forma->maos()->text(), "911,00");
    EXPECT_EQ(forma->texto()->toPlainText(), r.Relatorio.join(u'\n'));

    // F2: the preview, where F2 saves the PDF where the operator says and F9 prints.
    const QString pdf = estacao.pasta() + QStringLiteral("RESUMO.pdf");
    operador.conduza(TfrmRelatorioCaixa::NomeForma, [&](QDialog& d) {
        TfrmRelatorioCaixa& janela = static_cast<TfrmRelatorioCaixa&>(d);
        VisualizacaoRelatorioCaixa& v = janela.logica();
        janela.show();
        DimensioneJanela(&janela, QSize(800, 600));
        EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty());
        EXPECT_EQ(janela.texto()->toPlainText(), r.Relatorio.join(u'\n'));
        v.PergunteArquivo = [&](const QString& proposto) {
            EXPECT_EQ(proposto, "RELATORIO_CAIXA_1560.pdf");
            return pdf;
        };
        for (int tecla : {int(Qt::Key_F2), int(Qt::Key_F9), int(Qt::Key_Escape)}) {
            QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
            QCoreApplication::sendEvent(&janela, &k);
        }
        EXPECT_TRUE(v.fechado());
        return int(mrOk);
    });
    frmMain().PortaECF = 1;
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(forma, &f2);
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(impressora.impressos.size(), 1);
    EXPECT_EQ(impressora.impressos.first(), r.Relatorio);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(forma, &esc);
    EXPECT_TRUE(r.fechado());
    delete forma;
}

// A report the printer refused at the closing is shown in the preview; its PDF is kept.
TEST_F(RelatorioCaixaTest, RelatorioRecusadoNoFechamentoVaiAoPreview) {
    const int32_t t = 2000040;
    PrepareEstacao(estacao.pasta(), t);
    impressora.resultado = 5;
    const QStringList linhas = fecheEImprima(t, 48, true);
    ASSERT_EQ(linhas.size() > 10, true);
    EXPECT_EQ(linhas.first().trimmed(), ".RELATORIO DE VENDAS POR CAIXA.");
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QFile::exists(ArquivoPdfRelatorioCaixa(t)));
    EXPECT_TRUE(ultimaFala.contains(QStringLiteral("O relatório do caixa NÃO foi impresso e está em\r") +
                                    QDir::toNativeSeparators(ArquivoPdfRelatorioCaixa(t))))
        << ultimaFala.toStdString();
}

// A shift without entries prints its header and the two lines that say so.
TEST_F(RelatorioCaixaTest, TurnoSemLancamentos) {
    graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
    insiraTurno(turno(2000030, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
    // No copy from the database: the report reads the record files written here.
    RelatorioCaixa r(2000030, 40, {});
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QString()));
    const QStringList esperado = {
        QStringLiteral("    .RELATORIO DE VENDAS POR CAIXA.     "),
        QString(40, u' '),
        QStringLiteral("TURNO......: PISTA                      "),
        QStringLiteral("RESPONSAVEL: JOSE DA SILVA              "),
        QStringLiteral("ABERTURA...: 15/12/2026 AS 06:00        "),
        QString(40, u' '),
        QStringLiteral("(15-DEZ-2026)                        PDV"),
        QString(40, u' '),
        QStringLiteral("    ESTE CAIXA NAO TEVE LANCAMENTOS     "),
        QStringLiteral("             ATE O MOMENTO!             "),
    };
    EXPECT_EQ(linhas, esperado);
    EXPECT_TRUE(operador.pedidos().isEmpty());
}

// A shift whose only coupon was cancelled sold nothing: the operator is told, and the report
// is its header alone.
TEST_F(RelatorioCaixaTest, TurnoSoComCupomCancelado) {
    const int32_t t = 1700;
    graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
    insiraTurno(turno(t, FixtureFechamento::CaixaPista, 2, QStringLiteral("15/12/2026")));
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(t);
    l.grave<"TIPO">(TipoLancamento::VendaCancelada);
    l.grave<"CODIGO_TIPO">(70001);
    for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
    operador.responda(mrOk);
    RelatorioCaixa r(t, 48, {});
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QString(30, u'1')));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().first().texto, QStringLiteral("Nenhum cupom fiscal foi emitido pelo caixa selecionado!"));
    const QStringList esperado = {
        QStringLiteral("         RELATORIO DE VENDAS POR CAIXA          "),
        QString(48, u' '),
        QStringLiteral("TURNO......: PISTA                      "),
        QStringLiteral("RESPONSAVEL: MARIA SOUZA                "),
        QStringLiteral("ABERTURA...: 15/12/2026 AS 06:00        "),
        QString(48, u' '),
        QStringLiteral("(15-DEZ-2026)                                PDV"),
        QString(48, u' '),
    };
    EXPECT_EQ(linhas, esperado);
    EXPECT_EQ(r.totais().Cupons, 0);
}

// With two operators each operator's report lists only the invoices he received, and each
// report's cash result takes away the invoices it listed.
TEST_F(RelatorioCaixaTest, FaturasPorOperadorENaApuracao) {
    const int32_t t = 1720;
    graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
    insiraTurno(turno(t, FixtureFechamento::CaixaPista, 2, QStringLiteral("15/12/2026")));
    const struct {
        int32_t operador, recibo;
        const char* total;
    } dados[] = {{70, 41, "10"}, {80, 42, "20,5"}};
    for (const auto& d : dados) {
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(t);
        l.grave<"TIPO">(TipoLancamento::Venda);
        l.grave<"CODIGO_TIPO">(t * 100 + d.recibo);
        l.grave<"OPERADOR">(Valor::deInteiro(d.operador));
        for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
        graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
        RegReciboCaixa cx;
        cx.grave<"COD_CAIXA">(t);
        cx.grave<"RECIBO">(d.recibo);
        graveRegistro(caminho(frmMain().PastaDados, "W6169069REC.CX"), cx.dados(), RegReciboCaixa::Tamanho);
        RegReciboFatura r;
        r.grave<"CODIGO">(d.recibo);
        r.grave<"COD_CAIXA">(t);
        r.grave<"FUNCIONARIO_CODPEMU">(d.operador);
        graveRegistro(caminho(frmMain().PastaDados, "W6169069REC.DAT"), r.dados(), RegReciboFatura::Tamanho);
        RegFaturaRecibo f;
        f.grave<"RECIBO">(d.recibo);
        f.grave<"NUMERO">(Valor::deInteiro(d.recibo));
        f.grave<"TOTAL">(vr(d.total));
        graveRegistro(caminho(frmMain().PastaDados, "W6169069D.DAT"), f.dados(), RegFaturaRecibo::Tamanho);
    }
    graveRegistro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), RegCliente().dados(), RegCliente::Tamanho);
    QFile::remove(caminho(frmMain().PastaDados, "W6169069P.DAT"));
    graveRegistro(caminho(frmMain().PastaDados, "W6169069P.DAT"), RegPagamentoRecibo().dados(), RegPagamentoRecibo::Tamanho);
    RelatorioCaixa r(t, 40, {});
    r.SangriaColetaAtiva = true;
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QString(25, u'0') + u'1'));
    QStringList totais;
    for (const QString& l : std::as_const(linhas))
        if (l.contains(QStringLiteral("RECEBIMENTO(S)")) || l.contains(QStringLiteral("PAGAMENTO FATURAS"))) totais << l;
    const QStringList esperado = {
        QStringLiteral("2 RECEBIMENTO(S)                   30,50"),
        QStringLiteral("PAGAMENTO FATURAS (CLIENTES)       30,50-"),
        QStringLiteral("1 RECEBIMENTO(S)                   10,00"),
        QStringLiteral("PAGAMENTO FATURAS (CLIENTES)       10,00-"),
        QStringLiteral("1 RECEBIMENTO(S)                   20,50"),
        QStringLiteral("PAGAMENTO FATURAS (CLIENTES)       20,50-"),
    };
    EXPECT_EQ(totais, esperado);
    EXPECT_EQ(r.totais().Faturas, vr("30,5"));
}

// A shift's sales read by the report itself: each coupon with its items and its entry paid in
// cash and by card, under one operator.
class RelatorioVendasTest : public RelatorioCaixaTest {
protected:
    void SetUp() override {
        RelatorioCaixaTest::SetUp();
        graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
        const struct {
            int32_t chave;
            const char* nome;
            int tipo;
        } formas[] = {{1, "DINHEIRO", 1}, {2, "CARTAO", 4}};
        for (const auto& f : formas) {
            RegFormaPagamento r;
            r.grave<"INDEXFIELD">(f.chave);
            r.grave<"DESCRICAO">(QString::fromLatin1(f.nome));
            r.grave<"TIPO">(uint16_t(f.tipo));
            ASSERT_EQ(GraveFormaPagamento(r), 0);
        }
    }
    struct Item {
        int tipo;
        int32_t produto;
        const char *descricao, *qde, *preco, *aliquota;
        bool substituicao = false;
    };
    void venda(int32_t turno, int32_t chave, std::initializer_list<Item> itens, const char* dinheiro, const char* cartao) {
        Valor total;
        for (const Item& i : itens) {
            RegCupomProduto p;
            p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            p.grave<"TIPOITEM">(uint16_t(i.tipo));
            p.grave<"PRODUTO_COD">(i.produto);
            p.grave<"PRODUTO_FIGURACAO">(QString::fromLatin1(i.descricao));
            p.grave<"QUANTIDADE">(vr(i.qde));
            p.grave<"PRECO_VENDA">(vr(i.preco));
            p.grave<"TOTAL">(vr(i.qde).vezes(vr(i.preco)));
            p.grave<"ALIQUOTA_ICMS">(vr(i.aliquota));
            p.grave<"ICMSST">(i.substituicao);
            p.grave<"VENDEDOR_CODPEMU">(uint16_t(70));
            graveRegistro(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"), p.dados(), RegCupomProduto::Tamanho);
            total += vr(i.qde).vezes(vr(i.preco));
        }
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"COD_CAIXA">(turno);
        c.grave<"TOTAL">(total);
        graveRegistro(caminho(frmMain().PastaPDV, "CUPOM.DAT"), c.dados(), RegCupom::Tamanho);
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(turno);
        l.grave<"TIPO">(TipoLancamento::Venda);
        l.grave<"CODIGO_TIPO">(chave);
        l.grave<"VALOR">(total);
        l.grave<"OPERADOR">(Valor::deInteiro(70));
        for (int i = 0; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
        l.grave<"FORMAPG">(1, 0);
        l.grave<"VALOR_FORMAPG">(vr(dinheiro), 0);
        l.grave<"FORMAPG">(2, 1);
        l.grave<"VALOR_FORMAPG">(vr(cartao), 1);
        graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
    }
    void sangria(int32_t turno, int16_t tipo, const char* valor) {
        RegSangria s;
        s.grave<"COD_CAIXA">(turno);
        s.grave<"TIPO">(tipo);
        s.grave<"HORA">(600);
        s.grave<"VALOR">(vr(valor));
        s.grave<"CODPEMU_FUNCIONARIO">(70);
        ASSERT_EQ(GraveRegistroSangria(s), 0);
    }
};

// With the collection of withdrawals on, the cash goes out of the forms and comes back as the
// withdrawals: a shift whose cash was all withdrawn balances, more withdrawn is a surplus, less
// a shortage. A supply is no withdrawal.
TEST_F(RelatorioVendasTest, ComColetaAsSangriasEntramNaApuracao) {
    const struct {
        int32_t turno;
        std::vector<const char*> sangrias, suprimentos;
        const char* resultado;
    } casos[] = {
        {1901, {"70"}, {}, "RESULTADO DO CAIXA                 0,00="},
        {1902, {"50", "40"}, {"25"}, "SOBRA DE CAIXA                    20,00+"},
        {1903, {"50"}, {"20"}, "FALTA DE CAIXA                    20,00-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.turno);
        insiraTurno(turno(c.turno, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
        venda(c.turno, c.turno * 100 + 1, {{1, 10, "GASOLINA COMUM", "10", "6", "0"}}, "40", "20");
        venda(c.turno, c.turno * 100 + 2, {{0, 20, "AGUA MINERAL", "8", "5", "0"}}, "30", "10");
        Valor sacado;
        for (const char* v : c.sangrias) {
            sangria(c.turno, 0, v);
            sacado += vr(v);
        }
        for (const char* v : c.suprimentos) sangria(c.turno, 1, v);
        RelatorioCaixa r(c.turno, 40, {});
        r.SangriaColetaAtiva = true;
        QStringList linhas;
        ASSERT_TRUE(r.Gere(linhas, QString(25, u'0') + u'1'));
        const QStringList apuracao = secoes(linhas).value(QString::fromUtf8("APURAÇÃO DO CAIXA"));
        const QStringList esperado = {
            CentralizeTitulo(QString::fromUtf8("APURAÇÃO DO CAIXA"), 40),
            QString::fromUtf8("  DESCRIÇÃO DO TOTALIZADOR      VALOR R$"),
            QString(40, u'-'),
            QStringLiteral("      VENDAS REALIZADAS           100,00-"),
            QString(40, u' '),
            QStringLiteral("CARTAO                             30,00+"),
            QStringLiteral("SANGRIAS") + QString(21, u' ') + AlinheTextoDireita(ValorToTexto(sacado), 11) + u'+',
            QString(40, u'-'),
            QString::fromLatin1(c.resultado),
            QString(40, u' '),
        };
        EXPECT_EQ(apuracao, esperado) << linhas.join(u'\n').toStdString();
        EXPECT_EQ(r.totais().Sangrias, sacado);
        EXPECT_EQ(r.totais().Vendas, vr("100"));
    }
}

// Products taxed at a rate carry their tax: each product's line is its value times the rate
// rounded to the cent, and the total is the sum of those printed amounts (1,56 here, where the
// exact taxes sum to 1,548 and cut ones to 1,53); substituted items and services carry none.
TEST_F(RelatorioVendasTest, ImpostoDosProdutosTributadosArredondadoPorProduto) {
    const int32_t t = 1910;
    insiraTurno(turno(t, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
    venda(t, t * 100 + 1, {{0, 21, "AGUA MINERAL", "2", "1,85", "18"}, {0, 22, "OLEO MOTOR", "1", "4,8", "12"},
                           {1, 10, "GASOLINA COMUM", "10", "6", "0"}}, "68,5", "0");
    venda(t, t * 100 + 2, {{0, 23, "FILTRO AR", "1", "2,55", "12"}, {2, 30, "LAVAGEM", "1", "30", "0"}}, "0", "32,55");
    RelatorioCaixa r(t, 40, {});
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QStringLiteral("1") + QString(29, u'0')));
    const QStringList esperado = {
        CentralizeTitulo(QStringLiteral("VENDAS REALIZADAS"), 40),
        QStringLiteral("DESCRICAO DO PRODUTO/SERVICO    ALIQUOTA"),
        QStringLiteral("  R$ VENDA        QDE   R$ TOTAL IMPOSTO"),
        QString(40, u'-'),
        QStringLiteral("            *** PRODUTOS ***            "),
        QStringLiteral("AGUA MINERAL                      18,00%"),
        QStringLiteral("     1,850      2,000       3,70    0,67"),  // 0,666
        QStringLiteral("FILTRO AR                         12,00%"),
        QStringLiteral("     2,550      1,000       2,55    0,31"),  // 0,306
        QStringLiteral("OLEO MOTOR                        12,00%"),
        QStringLiteral("     4,800      1,000       4,80    0,58"),  // 0,576
        QStringLiteral("          *** COMBUSTIVEIS ***          "),
        QStringLiteral("GASOLINA COMUM                       S.T"),
        QStringLiteral("     6,000     10,000      60,00    0,00"),
        QStringLiteral("            *** SERVICOS ***            "),
        QStringLiteral("LAVAGEM                              N.I"),
        QStringLiteral("    30,000      1,000      30,00    0,00"),
        QString(40, u'-'),
        QStringLiteral("TOTAL GERAL            R$ TOTAL IMPOSTO"),
        QStringLiteral("2 CFS EMITIDOS           101,05    1,56"),
        QString(40, u' '),
        QString(40, u' '),
    };
    EXPECT_EQ(secoes(linhas).value(QStringLiteral("VENDAS REALIZADAS")), esperado) << linhas.join(u'\n').toStdString();

    // By group, taxes to the cent: fuels none, the products 1,80 + 0,60 + 0,60, the services none.
    const int32_t g = 1911;
    insiraTurno(turno(g, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
    venda(g, g * 100 + 1, {{0, 21, "AGUA MINERAL", "4", "2,5", "18"}, {0, 22, "OLEO MOTOR", "1", "5", "12"},
                           {1, 10, "GASOLINA COMUM", "10", "6", "0"}}, "75", "0");
    venda(g, g * 100 + 2, {{0, 22, "OLEO MOTOR", "1", "5", "12"}, {2, 30, "LAVAGEM", "1", "30", "0"}}, "0", "35");
    RelatorioCaixa porGrupo(g, 40);
    QStringList grupos;
    ASSERT_TRUE(porGrupo.Gere(grupos, QString(10, u'0') + u'1' + QString(19, u'0')));
    const QStringList esperadoGrupos = {
        CentralizeTitulo(QStringLiteral("VENDAS POR GRUPO"), 40),
        QStringLiteral("GRUPO           TOTAL R$      IMPOSTO R$"),
        QString(40, u'-'),
        QStringLiteral("COMBUSTIVEIS       60,00            0,00"),
        QStringLiteral("GRUPO NAO DISPON   20,00            3,00"),
        QStringLiteral("GRUPO NAO DISPON   30,00            0,00"),
        QString(40, u'-'),
        QStringLiteral("                  110,00            3,00"),
        QString(40, u' '),
        QString(40, u' '),
    };
    EXPECT_EQ(secoes(grupos).value(QStringLiteral("VENDAS POR GRUPO")), esperadoGrupos) << grupos.join(u'\n').toStdString();
}

// The tax column is the ICMS the items carry, as in the legal files: a fuel under tax substitution
// (its rate kept with it), an exempt product (999) and a non-taxed one (998) carry none.
TEST_F(RelatorioVendasTest, SubstitutionExemptAndNonTaxedItemsCarryNoTax) {
    const int32_t t = 1913;
    insiraTurno(turno(t, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
    venda(t, t * 100 + 1, {{1, 10, "GASOLINA COMUM", "10", "6", "25", true}, {0, 24, "CARVAO KG", "2", "4,28", "999"},
                           {0, 25, "JORNAL", "1", "3", "998"}, {0, 21, "AGUA MINERAL", "2", "1,85", "18"}}, "74,26", "0");
    RelatorioCaixa r(t, 40, {});
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QStringLiteral("1") + QString(9, u'0') + u'1' + QString(19, u'0')));
    const QMap<QString, QStringList> s = secoes(linhas);
    const QStringList produtos = s.value(QStringLiteral("VENDAS REALIZADAS"));
    const QStringList esperado = {
        CentralizeTitulo(QStringLiteral("VENDAS REALIZADAS"), 40),
        QStringLiteral("DESCRICAO DO PRODUTO/SERVICO    ALIQUOTA"),
        QStringLiteral("  R$ VENDA        QDE   R$ TOTAL IMPOSTO"),
        QString(40, u'-'),
        QStringLiteral("            *** PRODUTOS ***            "),
        QStringLiteral("AGUA MINERAL                      18,00%"),
        QStringLiteral("     1,850      2,000       3,70    0,67"),
        QStringLiteral("CARVAO KG                            S.T"),
        QStringLiteral("     4,280      2,000       8,56    0,00"),
        QStringLiteral("JORNAL                               S.T"),
        QStringLiteral("     3,000      1,000       3,00    0,00"),
        QStringLiteral("          *** COMBUSTIVEIS ***          "),
        QStringLiteral("GASOLINA COMUM                       S.T"),
        QStringLiteral("     6,000     10,000      60,00    0,00"),
        QString(40, u'-'),
        QStringLiteral("TOTAL GERAL            R$ TOTAL IMPOSTO"),
        QStringLiteral("1 CF EMITIDO              75,26    0,67"),
        QString(40, u' '),
        QString(40, u' '),
    };
    EXPECT_EQ(produtos, esperado) << linhas.join(u'\n').toStdString();
    const QStringList grupos = s.value(QStringLiteral("VENDAS POR GRUPO"));
    ASSERT_GE(grupos.size(), 4) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(grupos[grupos.size() - 3], QStringLiteral("                   75,26            0,67"));
}

// One tax per item, to the cent, in every section: two products of one group, each taxed 0,1854,
// give 0,19 each, and the products' total and the group's total both say 0,38 (the group's sum of
// taxes kept to the tenth of a cent would have printed 0,37 beside the products' 0,38).
TEST_F(RelatorioVendasTest, TheTaxTotalsOfEverySectionAreTheSameSumOfTheirLines) {
    const int32_t t = 1912;
    insiraTurno(turno(t, FixtureFechamento::CaixaPista, 1, QStringLiteral("15/12/2026")));
    venda(t, t * 100 + 1, {{0, 21, "AGUA MINERAL", "1", "1,03", "18"}, {0, 22, "OLEO MOTOR", "1", "1,03", "18"}}, "2,06", "0");
    RelatorioCaixa r(t, 40, {});
    QStringList linhas;
    ASSERT_TRUE(r.Gere(linhas, QStringLiteral("1") + QString(9, u'0') + u'1' + QString(19, u'0')));
    const QMap<QString, QStringList> s = secoes(linhas);
    const QStringList produtos = s.value(QStringLiteral("VENDAS REALIZADAS")), grupos = s.value(QStringLiteral("VENDAS POR GRUPO"));
    ASSERT_GE(produtos.size(), 4) << linhas.join(u'\n').toStdString();
    ASSERT_GE(grupos.size(), 4) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(produtos.contains(QStringLiteral("     1,030      1,000       1,03    0,19"))) << produtos.join(u'\n').toStdString();
    EXPECT_EQ(produtos[produtos.size() - 3], QStringLiteral("1 CF EMITIDO               2,06    0,38"));
    EXPECT_EQ(grupos[3], QStringLiteral("GRUPO NAO DISPON    2,06            0,38"));
    EXPECT_EQ(grupos[grupos.size() - 3], QStringLiteral("                    2,06            0,38"));
}

// The options: thirty "1" after the text received, and the cash result's companions.
// The balance per form after the exchanges: what a form received plus what the exchanges took in
// it, less what they gave back; a form that received nothing at the sale goes negative.
TEST(SaldoFinalFormasTest, ExchangesMoveTheFormsBalanceToTheCent) {
    const QString dia = QStringLiteral("15/12/2026");
    const QList<LinhaSaldoForma> formas = {{"DINHEIRO", "", 4, vr("322")}, {"CHEQUE", "", 1, vr("259")}};
    Valor total;
    const QStringList linhas = SaldoFinalFormasPagamento(formas, {{"CHEQUE", "", 1, vr("100,01")}},
                                                         {{"dinheiro", "", 1, vr("60")}, {"CHEQUE-TROCO", dia, 1, vr("40,01")}}, 40, total);
    EXPECT_EQ(total, vr("581"));
    EXPECT_EQ(linhas, (QStringList{ReturnEspacos(40), CentralizeTitulo(QStringLiteral("FORMAS DE PAGAMENTO: SALDO FINAL"), 40),
                                   QString::fromUtf8("DESCRIÇÃO        DATA          TOTAL R$"), QString(40, u'-'),
                                   "CHEQUE                           359,01", "CHEQUE-TROCO     15/12/20        -40,01",
                                   "DINHEIRO                         262,00"}));
    // A balance of zero: its lines without title or heading.
    const QStringList zero = SaldoFinalFormasPagamento({{"CARTAO", "", 1, vr("10")}}, {}, {{"CARTAO", "", 1, vr("10")}}, 40, total);
    EXPECT_TRUE(total.zero());
    EXPECT_EQ(zero, QStringList{"CARTAO                             0,00"});
    EXPECT_TRUE(SaldoFinalFormasPagamento({}, {{"CHEQUE", "", 1, vr("1")}}, {}, 40, total).isEmpty()) << "no form rows";
}

TEST(OpcoesRelatorioCaixaTest, ResultadoLigaSuasSecoes) {
    const struct {
        const char* opcoes;
        const char* ligadas;  // positions 1, 3, 7, 14, 17, 20, 25 after the rule
    } casos[] = {
        {"", "1111111"},
        {"000000000000000000000000000000", "0000000"},
        {"0000000000000000000000000", "0101111"},
        {"0000000000000000000000000100", "0101111"},
        {"1000001000000000000000000100", "1110011"},
    };
    for (const auto& c : casos) {
        const QString o = OpcoesEfetivasRelatorio(QString::fromLatin1(c.opcoes));
        QString ligadas;
        for (int p : {1, 3, 7, 14, 17, 20, 25}) ligadas += o[p - 1];
        EXPECT_EQ(ligadas, QString::fromLatin1(c.ligadas)) << c.opcoes;
    }
    EXPECT_EQ(CentralizeTitulo(QStringLiteral("VENDAS REALIZADAS"), 48),
              QString(13, u'=') + QStringLiteral("( VENDAS REALIZADAS )") + QString(14, u'='));
}


// The cash summary over a period: an end before the start is refused before any query; closed
// shifts are found by their closing date, opened ones by their opening date (open ones marked);
// the section choice follows RESUMO_CAIXA, stores thirty flags and shows the report titled with
// the register and the opening date.
TEST_F(RelatorioCaixaTest, ResumoDeCaixaPorPeriodoEEscolhaDasSecoes) {
    graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
    insiraTurno(turno(1801, FixtureFechamento::CaixaPista, 1, QStringLiteral("10/12/2026"), QStringLiteral("11/12/2026")));
    insiraTurno(turno(1802, FixtureFechamento::CaixaPista, 2, QStringLiteral("12/12/2026")));
    insiraTurno(turno(1803, FixtureFechamento::CaixaPista, 2, QStringLiteral("01/11/2026"), QStringLiteral("02/11/2026")));
    ResumoCaixaPeriodo r;
    r.De = QStringLiteral("12/12/2026");
    r.Ate = QStringLiteral("10/12/2026");
    operador.responda(mrOk);
    EXPECT_FALSE(r.PesquiseCaixas());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Período informado inválido!"));

    r.De = QStringLiteral("01/12/2026");
    r.Ate = QStringLiteral("31/12/2026");
    ASSERT_TRUE(r.PesquiseCaixas());
    ASSERT_EQ(r.Caixas.size(), 2);
    EXPECT_EQ(r.Caixas[0].Turno, 1801);
    EXPECT_EQ(r.Caixas[1].Fechamento, QStringLiteral("(caixa aberto)"));
    EXPECT_EQ(r.Caixas[1].Responsavel, QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(r.Total, QStringLiteral("2 caixa(s) encontrado(s)."));
    r.tipo = ResumoCaixaPeriodo::Tipo::Fechados;
    ASSERT_TRUE(r.PesquiseCaixas());
    ASSERT_EQ(r.Caixas.size(), 1);
    EXPECT_EQ(r.Caixas[0].Turno, 1801);
    EXPECT_EQ(r.IndexFieldCaixa, QString::fromUtf8("Código interno: 1801"));
    EXPECT_EQ(r.TituloRelatorio(QStringLiteral("RESUMO CAIXA")), QStringLiteral("RESUMO CAIXA [PISTA - 10122026]"));
    r.De = r.Ate = QStringLiteral("01/01/2026");
    operador.responda(mrOk);
    EXPECT_FALSE(r.PesquiseCaixas());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhum caixa foi fechado no período de 01/01/2026 até 01/01/2026."));

    // Nothing stored: every section ticked but the thirtieth; twenty stored flags leave the rest
    // ticked.
    const auto marcadas = [](const ResumoCaixaCFG& c) {
        QString m;
        for (const auto& s : c.Secoes) m += s.Marcada ? u'1' : u'0';
        return m;
    };
    EXPECT_EQ(marcadas(ResumoCaixaCFG(1801)), QString(28, u'1') + u'0');
    ASSERT_TRUE(SalveOpcoesRelatorio(QString(20, u'0')));
    const ResumoCaixaCFG vinte(1801);
    for (const auto& s : vinte.Secoes) EXPECT_EQ(s.Marcada, s.Numero > 20) << s.Numero;

    r.De = QStringLiteral("01/12/2026");
    r.Ate = QStringLiteral("31/12/2026");
    ASSERT_TRUE(r.PesquiseCaixas());
    ResumoCaixaCFG escolha(1801, &r);
    escolha.MarqueTodos(false);
    operador.responda(mrOk);
    EXPECT_FALSE(escolha.btnOKClick());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhuma informação foi selecionada!"));
    for (auto& s : escolha.Secoes) s.Marcada = s.Numero == 28;
    RegLancamentoCaixa saida;
    saida.grave<"CODIGO_CAIXA">(1801);
    saida.grave<"TIPO">(TipoLancamento::VendaCancelada);
    saida.grave<"CODIGO_TIPO">(70001);
    for (int i = 0; i < 5; ++i) saida.grave<"FORMAPG">(-1, i);
    graveRegistro(ArquivoLancamentos(), saida.dados(), RegLancamentoCaixa::Tamanho);
    QString cabecalho;
    operador.responda(mrOk);  // the shift sold nothing: told, and the report goes on
    operador.conduza(TfrmShowMemo_ECF::NomeForma, [&cabecalho](QDialog& q) {
        cabecalho = static_cast<TfrmShowMemo_ECF&>(q).logica().cabecalho();
        return int(mrOk);
    });
    EXPECT_TRUE(escolha.btnOKClick());
    EXPECT_EQ(cabecalho, QString::fromUtf8("Resumo de Operações do Caixa"));
    EXPECT_EQ(OpcoesRelatorioSalvas(), QString(27, u'0') + u'1' + QStringLiteral("00"));
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaTemp, "RESCX.TMP")));
    QFile system(caminho(frmMain().PastaDados, "SYSTEM.INI"));
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(system.readAll()).contains(QString::fromUtf8(";Opções do resumo do caixa a serem impressas")));

    // Both screens fit the small screen with every control in place.
    TfrmReport_ResumoCaixa tela(r);
    TfrmResumoCaixa_CFG secoes(escolha);
    for (QWidget* janela : std::initializer_list<QWidget*>{&tela, &secoes}) {
        DimensioneJanela(janela, QSize(800, 600));
        EXPECT_EQ(ControlesForaDeLayout(janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(janela), QStringList());
    }
    EXPECT_EQ(secoes.lista()->count(), 29);
}

// The products and services a shift sold, on pages of 66 rows by 80 columns.
class VendaProdutosTurnoTest : public RelatorioCaixaTest {
protected:
    void SetUp() override {
        RelatorioCaixaTest::SetUp();
        frmMain().VersaoSistema = QStringLiteral("1.0");
        graveCaixa(FixtureFechamento::CaixaPista, QStringLiteral("PISTA"));
        insiraTurno(turno(T, FixtureFechamento::CaixaPista, 2, QStringLiteral("15/12/2026")));
        RegProdutoGrupo g;
        g.grave<"INDEXFIELD">(20);
        g.grave<"NOMEGRUPO">(QStringLiteral("BEBIDAS"));
        graveRegistro(caminho(frmMain().PastaDados, "PRODUTOS_GRUPOS.DAT"), g.dados(), RegProdutoGrupo::Tamanho);
    }
    void lancamento(int32_t tipo, int32_t codigo) {
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(T);
        l.grave<"TIPO">(tipo);
        l.grave<"CODIGO_TIPO">(codigo);
        graveRegistro(ArquivoLancamentos(), l.dados(), RegLancamentoCaixa::Tamanho);
    }
    void cupom(int32_t chave, bool cancelado = false, bool denegado = false) {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"CANCELADO">(cancelado);
        if (denegado) c.grave<"OUTROS_DADOS_ADICIONAIS">(Valor::deInteiro(1004));
        graveRegistro(caminho(frmMain().PastaPDV, "CUPOM.DAT"), c.dados(), RegCupom::Tamanho);
        lancamento(cancelado ? TipoLancamento::VendaCancelada : TipoLancamento::Venda, chave);
    }
    void item(int32_t cupom, int tipo, int32_t produto, const QString& descricao, const char* qde, const char* preco,
              const char* aliquota, int64_t barras = 0, bool cancelado = false) {
        RegCupomProduto i;
        i.grave<"INDEXFIELD_CUPOM_MAIN">(cupom);
        i.grave<"TIPOITEM">(uint16_t(tipo));
        i.grave<"PRODUTO_COD">(produto);
        i.grave<"PRODUTO_FIGURACAO">(descricao);
        i.grave<"QUANTIDADE">(vr(qde));
        i.grave<"PRECO_VENDA">(vr(preco));
        i.grave<"TOTAL">(vr(qde).vezes(vr(preco)));
        i.grave<"ALIQUOTA_ICMS">(vr(aliquota));
        i.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(barras));
        i.grave<"CANCELADO">(cancelado);
        graveRegistro(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"), i.dados(), RegCupomProduto::Tamanho);
    }
    static QStringList cabecalho() {
        return {QString(24, u' ') + QString::fromUtf8("PEMU SISTEMAS - MÓDULO PDV v1.0") + QString(25, u' '),
                QString(),
                QString(11, u' ') + QStringLiteral("R E L A T O R I O   D E   V E N D A S   P O R   C A I X A") + QString(12, u' '),
                QString(),
                QStringLiteral("TURNO......: PISTA(MARIA SOUZA)") + QString(17, u' ') + QStringLiteral("ABERTURA...: 15/12/2026 AS 06:00"),
                QString(80, u'=')};
    }
    static constexpr int32_t T = 1800;
};

// Sales of one product at one price and rate sum into one line, a price change makes another;
// fuel, cancelled items, type-4 items and the items of denied and cancelled sales count nowhere;
// the products' subtotal comes before the services, and the groups take a page of their own.
TEST_F(VendaProdutosTurnoTest, SomaPorProdutoPrecoEAliquotaEGruposEmPaginaPropria) {
    cupom(81001);
    item(81001, 0, 20, "AGUA MINERAL", "2", "4,5", "18", 7891);
    item(81001, 1, 10, "GASOLINA COMUM", "10", "6", "0");
    item(81001, 0, 20, "AGUA MINERAL", "7", "4,5", "18", 7891, true);
    item(81001, 4, 20, "AGUA MINERAL", "9", "4,5", "18", 7891);
    cupom(81002);
    item(81002, 0, 20, "AGUA MINERAL", "1", "4,5", "18", 7891);
    item(81002, 0, 20, "AGUA MINERAL", "1", "5", "18", 7891);
    item(81002, 2, 30, "LAVAGEM SIMPLES", "1", "30", "0");
    item(81002, 0, 40, "REFRIGERANTE ISENTO", "2", "3", "999");
    cupom(81003, false, true);
    item(81003, 0, 20, "AGUA MINERAL", "10", "4,5", "18", 7891);
    cupom(81004, true);
    item(81004, 0, 20, "AGUA MINERAL", "5", "4,5", "18", 7891);
    lancamento(TipoLancamento::Saida, 1);

    QStringList linhas;
    ASSERT_TRUE(GereVendaProdutosServicos(T, linhas));
    ASSERT_EQ(linhas.size(), 66 + 17) << linhas.join(u'\n').toStdString();
    const QString tracos(80, u'-');
    const QString colunas = QStringLiteral("QDE     DESCRICAO PRODUTO/SERVICO  CODIGO         ALIQ   VENDA    TOTAL  IMPOSTO");
    const QStringList primeira = cabecalho() + QStringList{
        QString(), QString(),
        QStringLiteral("----------------------------------=[ PRODUTOS ]=--------------------------------"),
        colunas, tracos,
        QStringLiteral("3,00    AGUA MINERAL               7891          18,0     4,50    13,50     2,43"),
        QStringLiteral("1,00    AGUA MINERAL               7891          18,0     5,00     5,00     0,90"),
        QStringLiteral("2,00    REFRIGERANTE ISENTO        0              S.T     3,00     6,00     0,00"),
        tracos,
        QStringLiteral("6,00     ") + QString(62, u' ') + QStringLiteral("    24,50     3,33"),
        QString(), QString(),
        QStringLiteral("----------------------------------=[ SERVICOS ]=--------------------------------"),
        colunas, tracos,
        QStringLiteral("1,00    LAVAGEM SIMPLES            0              N.I    30,00    30,00     0,00"),
        tracos,
        QStringLiteral("1,00    (3 CUPONS FISCAIS EMITIDOS)") + QString(27, u' ') + QStringLiteral("    30,00     0,00"),
    };
    EXPECT_EQ(linhas.mid(0, primeira.size()), primeira);
    for (int i = int(primeira.size()); i < 66; ++i) EXPECT_EQ(linhas[i], QString()) << i;
    const QStringList segunda = cabecalho() + QStringList{
        QString(), QString(), QString(32, u' ') + QStringLiteral("VENDA POR GRUPO") + QString(33, u' '), tracos,
        QStringLiteral("GRUPO                 ALIQUOTA        QUANTIDADE       TOTAL R$       IMPOSTO R$"), tracos,
        QStringLiteral("BEBIDAS                 18,00%              4,00          18,50             3,33"),
        QStringLiteral("GRUPO NAO DISPONIVEL       S.T              2,00           6,00             0,00"),
        QStringLiteral("GRUPO NAO DISPONIVEL       N.I              1,00          30,00             0,00"),
        tracos,
        QString(44, u' ') + QStringLiteral("7,00          54,50             3,33"),
    };
    EXPECT_EQ(linhas.mid(66), segunda);
}

// A body longer than a page goes on under the header printed again.
TEST_F(VendaProdutosTurnoTest, PaginaCheiaRepeteOCabecalho) {
    cupom(81001);
    for (int i = 0; i < 70; ++i)
        item(81001, 0, 20, QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')), "1", "1", "18");
    QStringList linhas;
    ASSERT_TRUE(GereVendaProdutosServicos(T, linhas));
    ASSERT_GT(linhas.size(), 66 * 2);
    EXPECT_EQ(linhas.mid(66, 6), cabecalho());
    EXPECT_EQ(linhas[66 + 6], QStringLiteral("1,00    PRODUTO 55                 0             18,0     1,00     1,00     0,18"));
    EXPECT_EQ(linhas.mid(66 * 2, 6), cabecalho());
}

// No entries file: the operator is told and nothing is made. A shift without entries, without
// sales and with fuel alone: the header and the line that tells why.
TEST_F(VendaProdutosTurnoTest, CorpoVazioDizPorque) {
    QStringList nada;
    operador.responda(mrOk);
    EXPECT_FALSE(GereVendaProdutosServicos(T, nada));
    EXPECT_TRUE(nada.isEmpty());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().first().texto, QString::fromUtf8("Nenhum lançamento foi realizado até o momento!"));
    RegLancamentoCaixa outro;
    outro.grave<"CODIGO_CAIXA">(T + 1);
    graveRegistro(ArquivoLancamentos(), outro.dados(), RegLancamentoCaixa::Tamanho);
    const struct {
        int passo;
        const char* linha;
    } casos[] = {
        {0, "ESTE CAIXA NAO TEVE LANCAMENTOS ATE O MOMENTO!"},
        {1, "NENHUM CUPOM FISCAL FOI EMITIDO POR ESTE CAIXA ATE O MOMENTO!"},
        {2, "*** NENHUMA VENDA FOI REALIZADA ***"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        if (c.passo == 1) lancamento(TipoLancamento::Suprimento, 1);
        if (c.passo == 2) {
            cupom(81001);
            item(81001, 1, 10, "GASOLINA COMUM", "10", "6", "0");
        }
        QStringList linhas;
        GereVendaProdutosServicos(T, linhas);
        ASSERT_EQ(linhas.size(), 7);
        EXPECT_EQ(linhas.mid(0, 6), cabecalho());
        EXPECT_EQ(linhas[6].trimmed(), QString::fromLatin1(c.linha));
    }
    // A shift kept in the database whose copy found no coupon sold nothing.
    insiraTurno(turno(2000040, FixtureFechamento::CaixaPista, 2, QStringLiteral("15/12/2026")));
    QStringList linhas;
    EXPECT_TRUE(GereVendaProdutosServicos(2000040, linhas, [](int32_t, const QString&, const QString&) { return true; }));
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[6].trimmed(), QStringLiteral("*** NENHUMA VENDA FOI REALIZADA ***"));
}


// Ctrl+F7 on the open registers: a shift must be selected; where the settings ask, an employee
// with the option's access; then the report shows in the preview.
TEST_F(VendaProdutosTurnoTest, ProdutosVendidosPelaListaDeCaixas) {
    cupom(81001);
    item(81001, 0, 20, "AGUA MINERAL", "2", "4,5", "18", 7891);
    ListaCaixasAbertos lista;
    EXPECT_TRUE(ListaCaixasAbertos::TeclaPropria(Qt::Key_F7, Qt::ControlModifier));
    operador.responda(mrOk);
    EXPECT_TRUE(lista.FormKeyDown(Qt::Key_F7, Qt::ControlModifier, {}));
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Selecione um caixa válido!"));

    lista.CarregueListaCaixasAbertos();
    ASSERT_FALSE(lista.linhas().isEmpty());
    lista.selecione(0);
    configCaixa().AcessoAoResumoDoCaixaDesabilitado = true;
    operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog&) { return int(mrCancel); });
    lista.FormKeyDown(Qt::Key_F7, Qt::ControlModifier, {});
    EXPECT_FALSE(operador.formas().contains(TfrmShowMemo_ECF::NomeForma));

    configCaixa().AcessoAoResumoDoCaixaDesabilitado = false;
    QStringList mostradas;
    operador.conduza(TfrmShowMemo_ECF::NomeForma, [&mostradas](QDialog& q) {
        mostradas = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
        return int(mrOk);
    });
    lista.FormKeyDown(Qt::Key_F7, Qt::ControlModifier, {});
    ASSERT_FALSE(mostradas.isEmpty());
    EXPECT_EQ(mostradas.mid(0, 6), cabecalho());
    EXPECT_TRUE(mostradas.contains(QStringLiteral("2,00    AGUA MINERAL               7891          18,0     4,50     9,00     1,62")));
}

}  // namespace
