#include "fechamento_teste.h"

#include "cash/turnos.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "coupon/estado_cupom.h"
#include "printers/estado_impressora_fiscal.h"

#include <QCoreApplication>
#include <QProcess>

#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"

void DigitePagamento(TelaPagamento& t, const QList<LinhaDigitada>& linhas) {
    int n = 0;
    for (const LinhaDigitada& l : linhas) {
        ++n;
        t.focalize(TelaPagamento::forma(n));
        t.digite(TelaPagamento::forma(n), l.forma);
        t.Enter();
        if (t.fechada() || t.foco() != TelaPagamento::valor(n)) return;
        t.digite(TelaPagamento::valor(n), l.valor);
        t.Enter();
    }
    // The seller's field and the confirmation, once the lines cover the amount.
    for (int i = 0; i < 3 && !t.fechada() && t.foco() != TelaPagamento::forma(n + 1); ++i) t.Enter();
}

void PrepareCaixaFechamento() {
    // The shifts of the fixture live in the table, and so do their entries.
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelaCaixasLancamentos") && p.banco == BancoEsquema::Servidor)
            TBDVersion::RodePasso(p);
    ECFSimulado ecf(PastaECFSimulado());
    for (const char* forma : {"CHEQUE", "CARTAO DEBITO", "CARTAO CREDITO", "VALE CLIENTE"})
        ecf.programaFormaPagamento(QString::fromLatin1(forma));
    InstaleRegistrosAposVenda();
}

RetratoCupons RetrateCupons(int32_t turno, int32_t coo) {
    RetratoCupons r;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT COUNT(*) AS N FROM CUPOM_MAIN WHERE INDEXFIELD < 0");
    if (q->abra() && !q->eof()) r.abertos = q->campo("N").inteiro();
    q->definaSQL("SELECT INDEXFIELD, CANCELADO, TOTAL FROM CUPOM_MAIN WHERE INDEXFIELD > 0 AND NUMERO_COO = :C");
    q->parametro("C", coo);
    if (q->abra())
        for (; !q->eof(); q->proximo()) {
            ++r.gravados;
            r.chave = q->campo("INDEXFIELD").inteiro();
            r.cancelado = q->campo("CANCELADO").texto().startsWith('T');
            r.total = q->campo("TOTAL").valor();
        }
    if (r.chave > 0) {
        auto f = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
        if (f) {
            RegCupom c;
            for (int64_t i = 0; i < f->quantidade(); ++i)
                if (f->posicione(i) && f->leia(c.dados()) && c.chave() == r.chave) ++r.registrosDAT;
        }
        QList<RegLancamentoCaixa> lancamentos;
        LeiaLancamentosTurno(turno, lancamentos);
        for (const RegLancamentoCaixa& l : lancamentos)
            if (l.leia<"CODIGO_TIPO">() == r.chave) {
                ++r.lancamentos;
                r.valorLancamento = l.leia<"VALOR">();
                r.tipoLancamento = l.leia<"TIPO">();
            }
    }
    return r;
}

void FechamentoTeste::SetUp() {
    VendaTeste::SetUp();
    PrepareCaixaFechamento();
    servicosVendas().FecheCupom = [this] { return FecheCupom(&tela(), tela().documento(), EtapasFechamentoDaTela(tela())); };
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    TurnoVenda turno;
    turno.Chave = turno_;
    turno.Caixa = 1;
    turno.DescricaoCaixa = QStringLiteral("CAIXA 1");
    turno.Bicos = QStringLiteral("[1]");
    abraTela(turno);
}

void FechamentoTeste::TearDown() {
    VendaTeste::TearDown();
}

void RegistreVendaItens(TelaVendas& t) {
    t.digite("1");
    t.Enter();
    t.digite("10");
    t.Enter();
    t.Enter();
    t.digite(CodigoDemo(0));
    t.Enter();
    t.Enter();
}

void FechamentoTeste::vendaItens() { RegistreVendaItens(tela()); }

bool TurnoDoCaixaFilho(const char* variavel, TurnoVenda& turno) {
    turno.Chave = qEnvironmentVariableIntValue(variavel);
    RegCaixaTotal aberto;
    if (!CaixaTotalAberto(turno.Chave, aberto)) return false;
    frmMain().CaixaAtual = turno.Chave;
    frmMain().RegCaixaAtual = aberto.bytes();
    turno.Caixa = 1;
    turno.Bicos = QStringLiteral("[1]");
    return true;
}

int32_t ConfiraVendaGravada(int32_t turno, int32_t coo, Valor total) {
    const EstadoECFSimulado ecf = ECFSimulado(PastaECFSimulado()).dados();
    EXPECT_EQ(ecf.Documento, DocumentoECF::Livre);
    EXPECT_EQ(ecf.COOUltimoCupom, coo);
    EXPECT_EQ(ecf.TotalUltimoCupom, total);
    const RetratoCupons r = RetrateCupons(turno, coo);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(r.total, total);
    EXPECT_EQ(r.registrosDAT, 1);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.valorLancamento, total);
    return r.chave;
}

void FechamentoTeste::F11(const QList<LinhaDigitada>& linhas, const std::function<void()>& depois) {
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [linhas](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, linhas);
        return t.fechada() ? t.resultado().resultado : 0;
    });
    if (depois) depois();
    tecla(Qt::Key_F11);
}

void FechamentoTeste::pagamentosAutomaticos(int documentos) {
    for (int i = 0; i < documentos; ++i)
        operador_.conduza(TfrmVendas_Pgto::NomeForma, [this](QDialog& d) {
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            ++pagamentosAutomaticos_;
            EXPECT_TRUE(t.timerFechamentoAutomaticoDinheiro());
            if (t.timerFechamentoAutomaticoDinheiro()) t.Timer_FechamentoAutomaticoDinheiroTimer();
            return t.fechada() ? t.resultado().resultado : 0;
        });
}

int32_t FechamentoTeste::UltimaChaveCupom() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT MAX(INDEXFIELD) AS K FROM CUPOM_MAIN");
    return q->abra() && !q->eof() ? q->campo("K").inteiro() : 0;
}

void PrepareCaixaFilho(Operador& operador, RelogioFixo& relogio, const QString& pasta) {
    instaleOperador(&operador);
    instaleRelogio(&relogio);
    instalePausaECF([&relogio](int ms) { relogio.avance(ms); });
    instalePausaSQLCupom([](int) {});
    EstadoMain& e = frmMain();
    e.definaPastas(pasta);
    e.NumeroPDV = 1;
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = comBarra(pasta) + "SERVIDOR/";
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
}

int RodeCaixaFilho(const QString& filtro, const QList<QPair<QString, QString>>& ambiente, QByteArray& saida) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valor] : ambiente) env.insert(nome, valor);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=" + filtro});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the till did not end";
        return -2;
    }
    saida = p.readAllStandardError();
    return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
}
