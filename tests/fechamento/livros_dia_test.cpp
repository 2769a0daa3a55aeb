// The day's books: a seeded random day of sales on the demonstration station, made through the
// program's own screens and logic (barcodes, weighed items, fuelings of the pumps' list, item and
// coupon cancellations, the closing's discount, cash with change, cheques through the reader, a
// withdrawal and a supply), then the day closed (the Z) and every output read back by this test's
// own readers and held against a model of the day built from what was typed and the arithmetic of
// the till and the printer: the coupons in the database and in the record files, the printed
// coupons, the cash entries and the cash report, the shift export, the printer's Z and the day's Z
// record, SINTEGRA and the sales-period file, the nozzles' totalizers against the pumps', and the
// NFC-e the station's builder makes of each coupon sold, checked by the authority's rules.
// Every disagreement of a cent is reported with its coupon.
//
// The day is sold twice, the printer starting rounding and starting truncating (the till agrees
// with it before the first sale either way). PDV_LIVROS_SEMENTE repeats a day (its seed is
// printed) and PDV_LIVROS_VENDAS sets its length; PDV_LIVROS_MOSTRE=S prints the model and the
// cash report; scripts/livros-dia runs the long day and several seeds in both modes.
#include "fechamento_teste.h"
#include "livros_dia.h"

#include "app/aberturas_funcionarios.h"
#include "app/demo_teste.h"
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/tela_movimento.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "cheques/frmleitoracheques_main.h"
#include "cheques/frmvendas_relacionamento_cheques.h"
#include "cheques/leitora_cheques.h"
#include "cheques/relacionamento_cheques.h"
#include "closing/caixas/movimentos_caixa.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/cheque_cmc7.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "customers/gravacao_cupom_estacao.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfce/gerador_nfce.h"
#include "dfe/simulador/regras_sefaz.h"
#include "dfe/simulador/verificacao_sefaz.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bdaut.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/legal/sintegra.h"
#include "fiscal/legal/tela_sintegra.h"
#include "fiscal/legal/vendas_periodo.h"
#include "fiscal/forms/frmreducaoz_confirmacao.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/encerrantes_reducao_z.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"
#include "pumps/painel_bicos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/kits/kits.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "sales/balanca_leitura.h"
#include "sales/demo_vendas.h"
#include "sales/frmbalanca_leitura.h"
#include "sales/frmvendas_main.h"
#include "printers/simulador/leitora_cmc7_simulada.h"
#include "support/estacao_temporaria.h"
#include "support/estado_ecf_simulado.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <iostream>
#include <random>

namespace {

using namespace livros;
using Caixa = SenhaFuncionario::Caixa;

QString texto(Valor v) { return ValorToTextoMilhar(2, v); }

// The differences found, each with the coupon it is about.
class Diferencas {
public:
    void confira(bool certo, const QString& onde, const QString& o_que) {
        if (!certo) linhas_ << onde + QStringLiteral(": ") + o_que;
    }
    void valor(const QString& onde, const QString& o_que, Valor lido, Valor esperado) {
        confira(lido == esperado, onde, o_que + QStringLiteral(" ") + texto(lido) + QStringLiteral(" (esperado ") +
                                                texto(esperado) + u')');
    }
    void quantidade(const QString& onde, const QString& o_que, Valor lido, Valor esperado) {
        confira(lido == esperado, onde, o_que + QStringLiteral(" ") + ValorToTexto3Dec(lido) + QStringLiteral(" (esperado ") +
                                                ValorToTexto3Dec(esperado) + u')');
    }
    void inteiro(const QString& onde, const QString& o_que, qint64 lido, qint64 esperado) {
        confira(lido == esperado, onde, o_que + QStringLiteral(" %1 (esperado %2)").arg(lido).arg(esperado));
    }
    const QStringList& linhas() const { return linhas_; }

private:
    QStringList linhas_;
};

QString cupomDe(int32_t coo) { return QStringLiteral("cupom ") + IntToStrZeros(6, coo); }

int variavel(const char* nome, int padrao) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? v : padrao;
}

QList<QStringList> Consulte(Conexao& c, const QString& sql) {
    QList<QStringList> linhas;
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL(sql);
    if (!q.abra()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.erro().texto().toStdString();
        return linhas;
    }
    const QStringList campos = q.campos();
    for (bool ha = q.ativa() && !q.eof(); ha; ha = q.proximo()) {
        QStringList l;
        for (const QString& n : campos) l << q.campo(n).texto().trimmed();
        linhas << l;
    }
    return linhas;
}

Valor V(const QString& t) { return LeiaDecimal(t, u'.'); }

// A cheque of the demo issuer's account with its own number, its check digits made right.
QString Cheque(int numero) {
    QString d = QStringLiteral("237123480180004565200012345674");
    d.replace(11, 6, IntToStrZeros(6, numero));
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
                d[7] = QChar(u'0' + a);
                d[18] = QChar(u'0' + b);
                d[29] = QChar(u'0' + c);
                if (CMC7Valido(d)) return FormateCMC7(d);
            }
    return {};
}

class LivrosDoDia : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // One seed for the run: both modes sell the same day.
        static const int sorteada = int(std::random_device{}() & 0x7fffffff);
        semente_ = uint32_t(variavel("PDV_LIVROS_SEMENTE", sorteada));
        vendas_ = variavel("PDV_LIVROS_VENDAS", 80);
        truncando_ = GetParam();
        std::cout << "[ LIVROS   ] semente " << semente_ << ", " << vendas_ << " vendas, impressora "
                  << (truncando_ ? "truncando" : "arredondando") << " no início" << std::endl;
        RecordProperty("semente", int(semente_));
        rng_.seed(semente_);

        // With the company data and the products' tax data an electronic document needs: the
        // till itself works on its fiscal printer.
        OpcoesEstacaoDemo opcoes;
        opcoes.nfce = true;
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao_.pasta() + QStringLiteral("IBGE.DAT")));
        ASSERT_TRUE(CrieEstacaoDemo(estacao_.pasta(), opcoes));
        // The printer as it comes: rounding or truncating before the program first speaks to it.
        AjusteEstadoECFSimulado({{QStringLiteral("Truncamento"), truncando_ ? QStringLiteral("S") : QStringLiteral("N")}},
                                estacao_.pasta() + QStringLiteral("DATA/ECF_SIMULADO/"));
        // The Z may be issued at any hour of the test's day.
        const QString config = estacao_.pasta() + QStringLiteral("CONFIG.INI");
        ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Impressora Fiscal - Configuracoes"),
                                  QStringLiteral("Horario INICIAL para emissao da reducao Z"), QStringLiteral("00:00")));
        ASSERT_TRUE(GraveChaveINI(config, QStringLiteral("Impressora Fiscal - Configuracoes"),
                                  QStringLiteral("Horario FINAL para emissao da reducao Z"), QStringLiteral("23:59")));

        InstaleDialogosFuncionarios();
        ASSERT_TRUE(principal_.Inicie(estacao_.pasta(), {}).continuar);
        ECFSimulado inicio(PastaECFSimulado());
        gtInicial_ = inicio.dados().GrandeTotal;
        crzInicial_ = inicio.dados().CRZ;
        jornalInicial_ = QFileInfo(PastaECFSimulado() + QStringLiteral("JORNAL.TXT")).size();
        chaveTurno_ = AbraTurnoPistaDemo();
        ASSERT_GT(chaveTurno_, 0);
        RegCaixaTotal turno;
        ASSERT_TRUE(LeiaCaixaTotal(chaveTurno_, turno));
        servicosCaixa().AbraTelaVendas(turno, QStringLiteral("PISTA"), {}, {}, 0);
        vendas = frmVendas_Main();
        ASSERT_NE(vendas, nullptr);
        area_ = vendas->findChild<AreaAbastecimentos*>();
        ASSERT_NE(area_, nullptr);

        // The pumps, beside the till: their prices are the nozzles'.
        ASSERT_TRUE(simulador_.abra(estacao_.pasta() + QStringLiteral("AUTOMACAO/DATA/PEMUDB_AUT.FDB"), QStringLiteral("SYSDBA"), {}))
            << simulador_.erro().toStdString();
        for (int b = 1; b <= 8; ++b) {
            RegBico bico;
            ASSERT_TRUE(ReturnBico_ByIndex(b, bico));
            RegProduto p;
            ASSERT_TRUE(ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), p));
            const QString hexa = bico.leia<"Hexa">().trimmed();
            ASSERT_TRUE(simulador_.execute(QStringLiteral("PRECO ") + hexa + u' ' + ValorToTexto3Dec(p.leia<"VENDAFINAL">())));
            bicos_ << Bico{b, hexa, p.leia<"VENDAFINAL">()};
        }
        encerrantesIniciais_ = encerrantesAutomacao();
        {
            QString erro;
            ASSERT_TRUE(LeiaEncerrantesBicos(frmMain().PastaDados + QStringLiteral("BICOS.DAT"), encerrantesBicos_, erro))
                << erro.toStdString();
        }
        // The pending fuelings the station starts with are the day's too.
        for (const LinhaAbastecimento& l : linhasPendentes()) pendentes_ << l.indexfield();
        for (int p = 0; p < 200; ++p) {
            RegProduto produto;
            const QString codigo = CodigoDemo(p);
            RegProduto kit;
            // A barcode that is a kit's too asks which: the day sells plain products.
            if (ReturnProdutoMain_ByCodBarra(Valor::deInteiro(codigo.toLongLong()), produto) &&
                produto.leia<"TIPO">() == TipoProduto::Produto && !produto.leia<"PRODUTOPESADOBALANCA">() &&
                !ReturnProdutoKit_ByCodBarra(Valor::deInteiro(codigo.toLongLong()), kit)) {
                produtos_ << Produto{codigo, produto.leia<"VENDAFINAL">(), produto.leia<"ALIQUOTAICMS">(),
                                     produto.leia<"SUBST_TRIBUTARIA">()};
                // Stock for a long day: the shelves were filled in the morning.
                ASSERT_TRUE(AtualizeEstoqueProduto(produto.chave(), 1, Valor::deInteiro(10000)));
            }
        }
        ASSERT_FALSE(produtos_.isEmpty());
        RegProduto queijo;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoQueijoDemo), queijo));
        precoQueijo_ = queijo.leia<"VENDAFINAL">();
        ASSERT_TRUE(AtualizeEstoqueProduto(queijo.chave(), 1, Valor::deInteiro(10000)));
    }
    void TearDown() override {
        delete vendas;
        EncerreProgramaDemo(principal_);
    }

    TelaVendas& tela() { return vendas->logica(); }
    static EstadoECFSimulado ecf() { return ECFSimulado(PastaECFSimulado()).dados(); }
    int aleatorio(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rng_); }
    bool chance(int porCento) { return aleatorio(1, 100) <= porCento; }

    struct Bico {
        int indice;
        QString hexa;
        Valor ppl;
    };
    struct Produto {
        QString codigo;
        Valor preco, aliquota;
        bool substituicao;
    };

    std::vector<LinhaAbastecimento> linhasPendentes() {
        PainelBicos& painel = area_->painel()->logica();
        painel.SoliciteRecarga();
        painel.FB_RefreshInfo();
        painel.AtualizeListaAbastecimentos(true);
        return area_->lista()->logica().linhas;
    }

    // --- Selling ---

    bool registrou(int antes) { return tela().documento().itens().size() == antes + 1; }
    // The printer's number of the coupon open on the screen.
    void anoteCOO(CupomModelo& c) {
        if (c.coo == 0 && tela().CupomAbertoNaTela()) c.coo = ecf().COO;
    }

    void vendaProduto(CupomModelo& c) {
        const Produto& p = produtos_[aleatorio(0, int(produtos_.size()) - 1)];
        const int quantidade = aleatorio(1, 3);
        const int antes = int(tela().documento().itens().size());
        tela().digite(p.codigo);
        tela().Enter();
        if (quantidade > 1) {
            tela().DefinaCampo(CampoVenda::Qde, QString::number(quantidade));
            tela().Enter();
        }
        tela().Enter();
        if (!registrou(antes)) FAIL() << "produto " << p.codigo.toStdString() << " não registrado";
        anoteCOO(c);
        ItemModelo i;
        i.descricao = p.codigo;
        i.quantidade = Valor::deInteiro(quantidade);
        i.preco = p.preco;
        i.bruto = p.preco.vezes(i.quantidade);
        i.aliquota = p.substituicao ? Valor() : p.aliquota;
        i.substituicao = p.substituicao;
        c.itens << i;
    }

    // The cheese by the kilogram: the scale's weight, or, the scale unstable, a weight typed.
    void vendaPesada(CupomModelo& c) {
        const int gramas = aleatorio(100, 3999);
        const Valor peso = Valor::deBruto(int64_t(gramas) * 10);
        const bool pesada = chance(60);
        operador.conduza(TfrmBalanca_Leitura::Nome, [pesada, peso](QDialog& d) {
            LeituraBalancaTela& t = static_cast<TfrmBalanca_Leitura&>(d).logica();
            t.leitura = [pesada, peso](int, int, Valor& lido) {
                lido = pesada ? peso : Valor();
                return pesada ? 1 : -34;
            };
            if (!t.Start()) t.Enter();
            return t.resultado();
        });
        const int antes = int(tela().documento().itens().size());
        tela().digite(QString::number(CodigoQueijoDemo));
        tela().Enter();
        if (!pesada) {
            tela().digite(ValorToTexto3Dec(peso));
            tela().Enter();
        }
        tela().Enter();
        if (!registrou(antes)) FAIL() << "queijo de " << gramas << " g não registrado";
        anoteCOO(c);
        ItemModelo i;
        i.descricao = QStringLiteral("QUEIJO");
        i.quantidade = peso;
        i.preco = precoQueijo_;
        // Cut to the cent: the printer was told to truncate before the day's first sale.
        i.bruto = peso.vezes(precoQueijo_).corte(2);
        i.aliquota = Valor::deInteiro(18);
        c.itens << i;
    }

    // A fueling of the pumps sold from the pending list: a new one, or one taken back earlier.
    void vendaAbastecimento(CupomModelo& c) {
        int32_t id = 0;
        if (!pendentes_.isEmpty() && chance(50)) {
            id = pendentes_.takeFirst();
        } else {
            const Bico& b = bicos_[aleatorio(0, int(bicos_.size()) - 1)];
            SimuladorAutomacao::Abastecimento a;
            a.bico = b.hexa;
            a.volume = Valor::deBruto(int64_t(aleatorio(2000, 60000)) * 10);
            id = simulador_.abasteca(a);
            if (id <= 0) {
                ADD_FAILURE() << "abastecimento não gravado: " << simulador_.erro().toStdString();
                return;
            }
            volumesBombas_[b.hexa] += a.volume;
        }
        const std::vector<LinhaAbastecimento> linhas = linhasPendentes();
        int linha = -1;
        for (int k = 0; k < int(linhas.size()); ++k)
            if (linhas[size_t(k)].indexfield() == id) linha = k;
        if (linha < 0) {
            diferencas_.confira(false, QStringLiteral("abastecimento %1").arg(id), QStringLiteral("não está na lista de pendentes"));
            return;
        }
        const int antes = int(tela().documento().itens().size());
        emit area_->lista()->grade()->cellDoubleClicked(linha, 0);
        if (!registrou(antes)) FAIL() << "abastecimento " << id << " não registrado";
        anoteCOO(c);
        ItemModelo i;
        i.tipo = 1;
        i.abastecimento = id;
        const QList<QStringList> bomba = Consulte(simulador_.conexao(), QStringLiteral(
            "select cast(VOLUME as varchar(20)) as V, cast(VALOR as varchar(20)) as T, cast(PPL as varchar(20)) as P, BICO, "
            "cast(ENCERRANTE as varchar(24)) as E "
            "from ABASTECIMENTOS where INDEXFIELD = %1").arg(id));
        if (bomba.size() != 1) {
            ADD_FAILURE() << "abastecimento " << id << " ausente da automação";
            return;
        }
        i.volumeBomba = V(bomba[0][0]);
        const Valor valorBomba = V(bomba[0][1]);
        i.preco = V(bomba[0][2]);
        // Sold by the pump's amount: the quantity whose value is that amount, charged cut to the
        // cent (the printer truncates).
        i.quantidade = QuantidadePeloTotal(i.volumeBomba, valorBomba, i.preco);
        i.bruto = i.quantidade.vezes(i.preco).corte(2);
        diferencas_.valor(QStringLiteral("abastecimento %1").arg(id), QStringLiteral("vendido por"), i.bruto, valorBomba);
        i.bico = bomba[0][3].trimmed();
        i.encerranteBomba = V(bomba[0][4]);
        i.descricao = QStringLiteral("BICO ") + i.bico;
        i.substituicao = true;
        c.itens << i;
    }

    // An item of the open coupon taken back: its fueling goes back to the list.
    void canceleItem(CupomModelo& c) {
        QList<int> vivos;
        for (int k = 0; k < c.itens.size(); ++k)
            if (!c.itens[k].cancelado) vivos << k;
        if (vivos.size() < 2) return;
        const int k = vivos[aleatorio(0, int(vivos.size()) - 1)];
        if (!tela().CanceleItem(uint16_t(k + 1), true)) {
            ADD_FAILURE() << "item " << k + 1 << " do " << cupomDe(c.coo).toStdString() << " não cancelado";
            return;
        }
        c.itens[k].cancelado = true;
        if (c.itens[k].abastecimento > 0) pendentes_ << c.itens[k].abastecimento;
    }

    void canceleForcado() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrYes); });
        operador.conduza(TfrmSenha_Func::NomeForma, [](QDialog& q) {
            auto& d = static_cast<TfrmSenha_Func&>(q);
            d.logica().digite(Caixa::Login, "2");
            d.logica().Enter();
            d.logica().digite(Caixa::Senha, "4321");
            d.logica().Enter();
            d.sincronize();
            return d.result();
        });
        tela().pressione(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The closing's discount typed at the payment screen ("-"): spread on the items, the screen
    // closes and the sale comes back to be paid.
    void descontoFechamento(CupomModelo& c) {
        QList<int> elegiveis;
        QList<Valor> totais;
        Valor base;
        for (int k = 0; k < c.itens.size(); ++k)
            if (!c.itens[k].cancelado && c.itens[k].desconto.zero()) {
                elegiveis << k;
                totais << c.itens[k].bruto;
                base += c.itens[k].bruto;
            }
        const int64_t maximo = qMin(base.bruto() / 10, base.bruto() - int64_t(elegiveis.size()) * 100) / 100;
        if (elegiveis.isEmpty() || maximo < 1) return;
        const Valor desconto = Valor::deBruto(int64_t(aleatorio(1, int(maximo))) * 100);
        operador.conduza(TfrmVendas_Pgto::NomeForma, [](QDialog& d) {
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            t.focalize(TelaPagamento::forma(1));
            t.FormKeyDown(Qt::Key_Minus);
            return t.fechada() ? t.resultado().resultado : 0;
        });
        operador.responda(mrOk, ValorToTexto(desconto));
        tela().pressione(Qt::Key_F11);
        const QList<Valor> partes = RateieDesconto(totais, desconto);
        for (int j = 0; j < elegiveis.size(); ++j) c.itens[elegiveis[j]].desconto = partes[j];
    }

    void pague(CupomModelo& c) {
        const Valor total = c.total();
        QList<LinhaDigitada> linhas;
        const int modo = aleatorio(1, 10);
        Valor cheque;
        if (modo <= 2) cheque = total;
        else if (modo <= 4 && total > Valor::deInteiro(2)) cheque = Valor::deBruto(int64_t(aleatorio(1, int(total.bruto() / 100) - 1)) * 100);
        const Valor dinheiro = total - cheque;
        if (dinheiro > Valor()) {
            // Cash tendered as a customer hands it: the amount, or the next five or ten above it
            // (a cheque takes no change: beside one, the cash is the exact rest).
            const int64_t centavos = dinheiro.bruto() / 100;
            const int arredonde = cheque > Valor() ? 0 : aleatorio(0, 2);
            const int64_t passo = arredonde == 0 ? 1 : arredonde == 1 ? 500 : 1000;
            const Valor entregue = Valor::deBruto(((centavos + passo - 1) / passo) * passo * 100);
            linhas << LinhaDigitada{QStringLiteral("1"), ValorToTexto(entregue)};
            c.pagamentos << PagamentoModelo{1, QStringLiteral("DINHEIRO"), entregue};
        }
        if (cheque > Valor()) {
            // The customer's cheque goes on the reader.
            LeitoraCMC7Simulada(QString()).passeCheque(Cheque(500000 + cheques_));
            linhas << LinhaDigitada{QStringLiteral("2"), ValorToTexto(cheque)};
            c.pagamentos << PagamentoModelo{2, QStringLiteral("CHEQUE"), cheque};
            c.comCheque = true;
            ++cheques_;
        }
        // Cheques go on the cheque lines after the cash: the cash line covers its part first.
        operador.conduza(TfrmVendas_Pgto::NomeForma, [linhas](QDialog& d) {
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            DigitePagamento(t, linhas);
            return t.fechada() ? t.resultado().resultado : 0;
        });
        if (cheque > Valor()) {
            operador.conduza(TfrmVendas_Relacionamento_Cheques::NomeForma, [](QDialog& d) {
                RelacionamentoCheques& r = static_cast<TfrmVendas_Relacionamento_Cheques&>(d).logica();
                r.cnpj = QStringLiteral("11144477735");
                r.saiaCNPJ();
                r.leiaNaLeitora();
                r.nome = QStringLiteral("JOSE DA SILVA");
                return r.salve() ? 1 : 99;
            });
            operador.conduza(TfrmLeitoraCheques_Main::NomeForma, [](QDialog& d) {
                auto& leitora = static_cast<TfrmLeitoraCheques_Main&>(d);
                if (leitoraCheques()) leitora.campo()->setText(leitoraCheques()->proximaLinha());
                leitora.termineLinha();
                return leitora.result();
            });
            operador.responda(mrYes);  // "Informações corretas?"
        }
        tela().pressione(Qt::Key_F11);
    }

    void movimento(const char* legenda, const char* valor, const std::function<void()>& respostas) {
        MenuMovimentosCaixa menu;
        menu.Prepare(true, chaveTurno_);
        menu.FormShow();
        operador.conduza(TfrmVendas_Movimento::NomeForma, [valor](QDialog& d) {
            TelaMovimentoCaixa& t = static_cast<TfrmVendas_Movimento&>(d).logica();
            t.definaCodigo("1");
            t.CodVendedorExit();
            t.definaSenha("1234");
            t.SenhaExit();
            if (t.temForma()) {
                t.definaFormaPG("1");
                t.FormaPGExit();
            }
            t.definaValor(valor);
            t.btnOkClick();
            return t.resultado();
        });
        respostas();
        ASSERT_TRUE(menu.selecionePorTecla(legenda));
        menu.btnOKClick();
    }

    // One sale: its items, perhaps an item taken back, then paid, or cancelled open or forced,
    // or paid and then cancelled as the last coupon.
    void venda(bool soPendentes = false) {
        CupomModelo c;
        const int itens = soPendentes ? 1 : aleatorio(1, 4);
        int abastecimentos = 0;
        for (int k = 0; k < itens && !HasFatalFailure(); ++k) {
            const int tipo = soPendentes ? 100 : aleatorio(1, 100);
            if (tipo > 70 && abastecimentos < 2) {
                ++abastecimentos;
                vendaAbastecimento(c);
            } else if (tipo > 55) {
                vendaPesada(c);
            } else {
                vendaProduto(c);
            }
        }
        if (c.itens.isEmpty() || HasFatalFailure()) return;
        if (!soPendentes && chance(20)) canceleItem(c);
        const int fim = soPendentes ? 100 : aleatorio(1, 100);
        if (fim <= 6) {
            if (!CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento(), true)) {
                ADD_FAILURE() << cupomDe(c.coo).toStdString() << " não cancelado";
                return;
            }
            tela().PrepareNovaVenda();
            c.fim = Fim::CanceladoAberto;
            for (const ItemModelo& i : c.itens)
                if (!i.cancelado && i.abastecimento > 0) pendentes_ << i.abastecimento;
        } else if (fim <= 10) {
            canceleForcado();
            c.fim = Fim::CanceladoForcado;
            for (const ItemModelo& i : c.itens)
                if (!i.cancelado && i.abastecimento > 0) pendentes_ << i.abastecimento;
        } else {
            if (chance(25)) descontoFechamento(c);
            pague(c);
            if (HasFatalFailure()) return;
            if (tela().CupomAbertoNaTela())
                FAIL() << cupomDe(c.coo).toStdString() << " não fechado: " << mensagensOperador() << " subtotal "
                       << texto(tela().SubTotal()).toStdString() << " modelo " << texto(c.total()).toStdString()
                       << " impressora " << texto(ECFSimulado(PastaECFSimulado()).subtotal()).toStdString();
            // The coupon stored: each fueling's volume goes to its nozzle's totalizer.
            for (const ItemModelo& i : c.itens)
                if (!i.cancelado && i.abastecimento > 0) movaEncerrante(i, true);
            if (chance(4)) {
                if (CanceleUltimoCupom(true, 0)) {
                    c.fim = Fim::CanceladoDepois;
                    for (const ItemModelo& i : c.itens)
                        if (!i.cancelado && i.abastecimento > 0) {
                            pendentes_ << i.abastecimento;
                            movaEncerrante(i, false);
                        }
                } else {
                    ADD_FAILURE() << "último cupom " << cupomDe(c.coo).toStdString() << " não cancelado";
                }
            }
        }
        dia_ << c;
        if (qgetenv("PDV_LIVROS_MOSTRE") == "S")
            std::cout << "[ VENDA    ] " << cupomDe(c.coo).toStdString() << " fim " << int(c.fim) << std::endl;
    }

    // --- The model's day ---

    // A nozzle's totalizer as the till moves it: the quantity sold added, the pump's totalizer
    // taken instead when it is within a hundredth of a litre; a coupon cancelled afterwards takes
    // its quantity back.
    void movaEncerrante(const ItemModelo& i, bool venda) {
        Valor& e = encerrantesBicos_[i.bico];
        if (!venda) {
            e -= i.quantidade;
            return;
        }
        e += i.quantidade;
        const int64_t diferenca = (e - i.encerranteBomba).bruto();
        if (i.encerranteBomba > Valor() && diferenca >= -100 && diferenca <= 100) e = i.encerranteBomba;
    }

    // The printer's totalizer an item goes to: "F" substitution, "I" exempt, "N" not taxed, or
    // the rate ("18,00").
    static QString totalizador(const ItemModelo& i) {
        if (i.substituicao) return QStringLiteral("F");
        if (i.aliquota == Valor::deInteiro(999)) return QStringLiteral("I");
        if (i.aliquota == Valor::deInteiro(998)) return QStringLiteral("N");
        return ValorToTexto(i.aliquota);
    }
    static bool tributado(const ItemModelo& i) { return totalizador(i).contains(u','); }

    struct DiaModelo {
        Valor vendaBruta, cancelamentos, descontos, vendas, imposto;
        QMap<QString, Valor> totalizadores;
        QMap<int32_t, Valor> formas;  // by the payment form's key: what each kept
        int vendidos = 0, cancelados = 0, cheques = 0;
    };
    DiaModelo modeloDoDia() const {
        DiaModelo d;
        for (const CupomModelo& c : dia_) {
            (c.cancelado() ? d.cancelados : d.vendidos) += 1;
            for (const ItemModelo& i : c.itens) {
                d.vendaBruta += i.bruto;
                if (i.cancelado || c.cancelado()) {
                    d.cancelamentos += i.bruto;
                    continue;
                }
                d.descontos += i.desconto;
                d.totalizadores[totalizador(i)] += i.liquido();
                d.vendas += i.liquido();
                if (tributado(i))
                    d.imposto += Arredonde(i.liquido().vezes(i.aliquota).divididoPor(Valor::deInteiro(100)), 2);
            }
            if (c.cancelado()) continue;
            // The change leaves the cash.
            for (const PagamentoModelo& p : c.pagamentos) d.formas[p.forma] += p.valor;
            d.formas[1] -= c.troco();
            if (c.comCheque) ++d.cheques;
        }
        return d;
    }
    const CupomModelo* cupomModelo(int32_t coo) const {
        for (const CupomModelo& c : dia_)
            if (c.coo == coo) return &c;
        return nullptr;
    }

    QMap<QString, Valor> encerrantesAutomacao() {
        QMap<QString, Valor> e;
        for (const QStringList& l : Consulte(simulador_.conexao(), QStringLiteral(
                 "select BICO, cast(ENCERRANTE as varchar(24)) as E from POSICAO_BICO")))
            e[l[0].trimmed()] = V(l[1]);
        return e;
    }

    // --- The outputs, each read back and held against the model ---

    void confiraJornal(const Jornal& j, const DiaModelo& d) {
        for (const CupomModelo& c : dia_) {
            const QString onde = cupomDe(c.coo) + QStringLiteral(" impresso");
            if (c.fim == Fim::Vendido || c.fim == Fim::CanceladoDepois) {
                const auto i = j.cupons.constFind(c.coo);
                if (i == j.cupons.cend() || !i->fechado) {
                    diferencas_.confira(false, onde, QStringLiteral("não impresso inteiro"));
                    continue;
                }
                diferencas_.valor(onde, QStringLiteral("TOTAL"), i->total, c.total());
                diferencas_.valor(onde, QStringLiteral("TROCO"), i->troco, c.troco());
                QMap<QString, Valor> pagos;
                for (const PagamentoModelo& p : c.pagamentos) pagos[p.descricaoFiscal] += p.valor;
                QMap<QString, Valor> impressos;
                for (auto p = i->pagamentos.cbegin(); p != i->pagamentos.cend(); ++p) impressos[p.key().toUpper()] += p.value();
                for (auto p = pagos.cbegin(); p != pagos.cend(); ++p)
                    diferencas_.valor(onde, QStringLiteral("pagamento ") + p.key(), impressos.value(p.key()), p.value());
                diferencas_.inteiro(onde, QStringLiteral("formas de pagamento"), impressos.size(), pagos.size());
            }
            if (c.cancelado()) {
                Valor cancelado = c.total();
                if (c.fim != Fim::CanceladoDepois)
                    for (const ItemModelo& i : c.itens)
                        if (!i.cancelado) cancelado += i.bruto;
                if (!j.cancelados.contains(c.coo))
                    diferencas_.confira(false, onde, QStringLiteral("cancelamento não impresso"));
                else
                    diferencas_.valor(onde, QStringLiteral("VALOR CANCELADO"), j.cancelados.value(c.coo), cancelado);
            }
        }
        const ReducaoImpressa& z = j.reducao;
        const QString onde = QStringLiteral("redução Z impressa");
        if (!z.achada) {
            diferencas_.confira(false, onde, QStringLiteral("não impressa"));
            return;
        }
        diferencas_.valor(onde, QStringLiteral("VENDA BRUTA"), z.vendaBruta, d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("CANCELAMENTOS"), z.cancelamentos, d.cancelamentos);
        diferencas_.valor(onde, QStringLiteral("DESCONTOS"), z.descontos, d.descontos);
        diferencas_.valor(onde, QStringLiteral("ACRESCIMOS"), z.acrescimos, Valor());
        diferencas_.valor(onde, QStringLiteral("GRANDE TOTAL"), z.grandeTotal, gtInicial_ + d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("SANGRIA"), z.sangrias, sangria_);
        diferencas_.valor(onde, QStringLiteral("SUPRIMENTO"), z.suprimentos, suprimento_);
        // Its own arithmetic: the gross sale less cancellations and discounts is its totalizers.
        Valor soma;
        QMap<QString, Valor> impressos;
        for (auto t = z.totalizadores.cbegin(); t != z.totalizadores.cend(); ++t) {
            soma += t.value();
            QString k = t.key();
            if (k == QLatin1String("SUBSTITUICAO TRIBUTARIA")) k = QStringLiteral("F");
            else if (k == QLatin1String("ISENCAO")) k = QStringLiteral("I");
            else if (k == QLatin1String("NAO INCIDENCIA")) k = QStringLiteral("N");
            else k = k.section(u' ', 2).remove(u'%');
            if (!t.value().zero()) impressos[k] += t.value();
        }
        diferencas_.valor(onde, QStringLiteral("VB - CANC - DESC + ACR menos os totalizadores"),
                          z.vendaBruta - z.cancelamentos - z.descontos + z.acrescimos - soma, Valor());
        confiraTotalizadores(onde, impressos, d.totalizadores);
        diferencas_.valor(onde, QStringLiteral("forma DINHEIRO"), z.formas.value(QStringLiteral("Dinheiro")) +
                                                                      z.formas.value(QStringLiteral("DINHEIRO")),
                          d.formas.value(1));
        diferencas_.valor(onde, QStringLiteral("forma CHEQUE"), z.formas.value(QStringLiteral("Cheque")) +
                                                                    z.formas.value(QStringLiteral("CHEQUE")),
                          d.formas.value(2));
    }

    void confiraTotalizadores(const QString& onde, const QMap<QString, Valor>& lidos, const QMap<QString, Valor>& modelo) {
        QStringList chaves = lidos.keys() + modelo.keys();
        chaves.removeDuplicates();
        for (const QString& k : chaves)
            diferencas_.valor(onde, QStringLiteral("totalizador ") + k, lidos.value(k), modelo.value(k));
    }

    // The coupons of the shift as the database holds them, and as its record files hold them.
    void confiraCupons(const QString& fonte, const QList<CabecalhoArquivo>& cabecalhos,
                       const QMultiMap<int32_t, ItemArquivo>& itens) {
        QSet<int32_t> vistos;
        for (const CabecalhoArquivo& h : cabecalhos) {
            const QString onde = cupomDe(h.coo) + u' ' + fonte;
            const CupomModelo* c = cupomModelo(h.coo);
            if (!c) {
                diferencas_.confira(false, onde, QStringLiteral("não é um cupom do dia"));
                continue;
            }
            if (vistos.contains(h.coo)) diferencas_.confira(false, onde, QStringLiteral("gravado mais de uma vez"));
            vistos << h.coo;
            diferencas_.confira(h.cancelado == c->cancelado(), onde,
                                h.cancelado ? QStringLiteral("cancelado (vendido)") : QStringLiteral("vendido (cancelado)"));
            if (!c->cancelado()) {
                diferencas_.valor(onde, QStringLiteral("TOTAL"), h.total, c->total());
                // The closing's discount lives on the items.
                diferencas_.valor(onde, QStringLiteral("DESCACRES"), h.descAcres, Valor());
                Valor pago;
                QMap<int32_t, Valor> formas;
                for (int k = 0; k < 4; ++k)
                    if (h.formas[k] > 0) formas[h.formas[k]] += h.valores[k];
                QMap<int32_t, Valor> esperadas;
                // Each line as typed: the change is the lines less the total.
                for (const PagamentoModelo& p : c->pagamentos) esperadas[p.forma] += p.valor;
                QList<int32_t> chaves = formas.keys() + esperadas.keys();
                for (int32_t f : QSet<int32_t>(chaves.begin(), chaves.end()))
                    diferencas_.valor(onde, QStringLiteral("forma %1").arg(f), formas.value(f), esperadas.value(f));
            }
            const QList<ItemArquivo> lidos = itens.values(h.chave);
            QList<ItemArquivo> ordenados = lidos;
            std::sort(ordenados.begin(), ordenados.end(), [](const ItemArquivo& a, const ItemArquivo& b) { return a.numero < b.numero; });
            diferencas_.inteiro(onde, QStringLiteral("itens"), ordenados.size(), c->itens.size());
            for (int k = 0; k < qMin(ordenados.size(), c->itens.size()); ++k) {
                const ItemArquivo& i = ordenados[k];
                const ItemModelo& m = c->itens[k];
                const QString item = onde + QStringLiteral(" item %1").arg(k + 1);
                // A coupon cancelled open keeps its items cancelled.
                const bool cancelado = m.cancelado || c->fim == Fim::CanceladoAberto || c->fim == Fim::CanceladoForcado;
                diferencas_.confira(i.cancelado == cancelado, item, i.cancelado ? QStringLiteral("cancelado") : QStringLiteral("não cancelado"));
                if (m.abastecimento > 0)
                    diferencas_.quantidade(item, QStringLiteral("volume da bomba"), i.quantidadeAutomacao, m.volumeBomba);
                diferencas_.quantidade(item, QStringLiteral("quantidade"), i.quantidade, m.quantidade);
                diferencas_.valor(item, QStringLiteral("preço"), i.preco, m.preco);
                diferencas_.valor(item, QStringLiteral("total"), i.total, m.liquido());
                diferencas_.valor(item, QStringLiteral("desconto"), i.descAcres, Valor() - m.desconto);
                diferencas_.confira(i.substituicao == m.substituicao, item, QStringLiteral("substituição tributária"));
                if (m.abastecimento > 0) diferencas_.inteiro(item, QStringLiteral("abastecimento"), i.abastecimento, m.abastecimento);
            }
        }
        for (const CupomModelo& c : dia_)
            if (!vistos.contains(c.coo)) diferencas_.confira(false, cupomDe(c.coo) + u' ' + fonte, QStringLiteral("ausente"));
    }

    void confiraBanco() {
        Conexao banco;
        banco.BancoDados = estacao_.pasta() + QStringLiteral("DATA/BD/PEMUPDV_SERVER.FDB");
        if (!banco.conecte()) {
            diferencas_.confira(false, QStringLiteral("banco"), banco.erro().texto());
            return;
        }
        QList<CabecalhoArquivo> cabecalhos;
        for (const QStringList& l : Consulte(banco, QStringLiteral(
                 "select INDEXFIELD, NUMERO_COO, CANCELADO, cast(TOTAL as varchar(24)) as T, "
                 "cast(DESCACRES as varchar(24)) as D from CUPOM_MAIN where COD_CAIXA = %1").arg(chaveTurno_))) {
            CabecalhoArquivo h;
            h.chave = l[0].toInt();
            h.coo = l[1].toInt();
            h.cancelado = l[2] == QLatin1String("T");
            h.total = V(l[3]);
            h.descAcres = V(l[4]);
            int k = 0;
            for (const QStringList& p : Consulte(banco, QStringLiteral(
                     "select FORMAPG_COD, cast(VALOR as varchar(24)) as V from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = %1 "
                     "order by SEQ").arg(h.chave)))
                if (k < 4) {
                    h.formas[k] = p[0].toInt();
                    h.valores[k++] = V(p[1]);
                }
            cabecalhos << h;
            chaves_[h.coo] = h.chave;
        }
        QMultiMap<int32_t, ItemArquivo> itens;
        for (const QStringList& l : Consulte(banco, QStringLiteral(
                 "select i.INDEXFIELD_CUPOM_MAIN, i.NUMERO_ITEM, i.CANCELADO, i.ICMSST, cast(i.QUANTIDADE as varchar(24)) as Q, "
                 "cast(i.PRECO_VENDA as varchar(24)) as P, cast(i.TOTAL as varchar(24)) as T, "
                 "cast(i.DESCACRES_ITEM as varchar(24)) as D, "
                 "i.INDEXFIELD_PEMUAUT, cast(i.AUTOMACAO_QDE as varchar(24)) as A from CUPOM_ITENS i join CUPOM_MAIN c on c.INDEXFIELD = i.INDEXFIELD_CUPOM_MAIN "
                 "where c.COD_CAIXA = %1").arg(chaveTurno_))) {
            ItemArquivo i;
            i.cupom = l[0].toInt();
            i.numero = l[1].toInt();
            i.cancelado = l[2] == QLatin1String("T");
            i.substituicao = l[3] == QLatin1String("T");
            i.quantidade = V(l[4]);
            i.preco = V(l[5]);
            i.total = V(l[6]);
            i.descAcres = V(l[7]);
            i.abastecimento = l[8].toInt();
            i.quantidadeAutomacao = V(l[9]);
            itens.insert(i.cupom, i);
        }
        confiraCupons(QStringLiteral("no banco"), cabecalhos, itens);
    }

    void confiraArquivosCupons() {
        QList<CabecalhoArquivo> todos, cabecalhos;
        QList<ItemArquivo> lidos;
        QString erro;
        if (!LeiaCabecalhos(ArquivoPDV(QStringLiteral("CUPOM.DAT")), todos, erro) ||
            !LeiaItens(ArquivoPDV(QStringLiteral("CUPOM_PRODUTOS.DAT")), lidos, erro)) {
            diferencas_.confira(false, QStringLiteral("arquivos de cupons"), erro);
            return;
        }
        for (const CabecalhoArquivo& h : todos)
            if (h.caixa == chaveTurno_) cabecalhos << h;
        QMultiMap<int32_t, ItemArquivo> itens;
        for (const ItemArquivo& i : lidos) itens.insert(i.cupom, i);
        confiraCupons(QStringLiteral("no CUPOM.DAT"), cabecalhos, itens);
    }

    // The electronic document of every coupon sold, as the station's builder makes it for the
    // authority: checked by the authority's rules, then read back item by item, its totals, its
    // payments and its change.
    void confiraDocumentosEletronicos() {
        // The station's document options (its tax regime among them), as an NFC-e till reads them.
        if (!CarregueOpcoesNFCe()) {
            diferencas_.confira(false, QStringLiteral("NFC-e"), QStringLiteral("opções da estação não lidas"));
            return;
        }
        for (const CupomModelo& c : dia_) {
            if (c.fim != Fim::Vendido) continue;
            const QString onde = cupomDe(c.coo) + QStringLiteral(" na NFC-e");
            PedidoXMLDFe pedido;
            pedido.tipo = TipoDFe::NFCe;
            pedido.cupom = chaves_.value(c.coo);
            pedido.serie = 1;
            CupomNFCe cupom;
            QString xml, chave, erro;
            if (!NFCe_LeiaCupom(pedido, cupom) || !NFCe_GereXMLCupom(cupom, xml, chave, erro)) {
                diferencas_.confira(false, onde, QStringLiteral("não gerada: ") + erro);
                continue;
            }
            const DocXml doc = LeiaXmlSefaz(xml.toUtf8());
            xmlNodePtr infNFe = doc ? CaminhoSefaz(xmlDocGetRootElement(doc.get()), {"infNFe"}) : nullptr;
            const RegraSefaz regra = infNFe ? ConfiraRegrasSefaz(infNFe) : RegraSefaz{-1, QStringLiteral("XML ilegível")};
            diferencas_.confira(regra.cStat == 0, onde, QStringLiteral("rejeitada: %1 %2").arg(regra.cStat).arg(regra.motivo));
            const DocumentoNFCeLido d = LeiaNFCe(xml.toUtf8());
            QList<const ItemModelo*> vivos;
            for (const ItemModelo& i : c.itens)
                if (!i.cancelado) vivos << &i;
            diferencas_.inteiro(onde, QStringLiteral("itens"), d.itens.size(), vivos.size());
            for (int k = 0; k < qMin(d.itens.size(), vivos.size()); ++k) {
                const QString item = onde + QStringLiteral(" item %1").arg(k + 1);
                diferencas_.quantidade(item, QStringLiteral("qCom"), d.itens[k].quantidade, vivos[k]->quantidade);
                diferencas_.quantidade(item, QStringLiteral("vUnCom"), d.itens[k].preco, vivos[k]->preco);
                diferencas_.valor(item, QStringLiteral("vProd"), d.itens[k].valor, vivos[k]->bruto);
                diferencas_.valor(item, QStringLiteral("vDesc"), d.itens[k].desconto, vivos[k]->desconto);
            }
            diferencas_.valor(onde, QStringLiteral("vProd"), d.vProd, c.total() + c.descontos());
            diferencas_.valor(onde, QStringLiteral("vDesc"), d.vDesc, c.descontos());
            diferencas_.valor(onde, QStringLiteral("vNF"), d.vNF, c.total());
            diferencas_.valor(onde, QStringLiteral("vPag"), d.vPag, c.pago());
            diferencas_.valor(onde, QStringLiteral("vTroco"), d.vTroco, c.troco());
        }
    }

    // The day's Z record, as the printer's Z.
    void confiraRegistroZ(const EstadoECFSimulado& e, const DiaModelo& d) {
        QList<ReducaoArquivo> todas, dela;
        QString erro;
        if (!LeiaReducoes(ArquivoPDV(QStringLiteral("REDUCAOZ.DAT")), ArquivoPDV(QStringLiteral("REDUCAOZ_ALIQUOTAS.DAT")), todas, erro)) {
            diferencas_.confira(false, QStringLiteral("registro da redução Z"), erro);
            return;
        }
        for (const ReducaoArquivo& z : todas)
            if (!z.excluido && z.reducoes == e.CRZ) dela << z;
        const QString onde = QStringLiteral("registro da redução Z %1").arg(e.CRZ);
        diferencas_.inteiro(onde, QStringLiteral("registros"), dela.size(), 1);
        if (dela.size() != 1) return;
        const ReducaoArquivo& z = dela[0];
        diferencas_.valor(onde, QStringLiteral("VENDABRUTA"), z.vendaBruta, d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("GTINICIAL"), z.gtInicial, gtInicial_);
        diferencas_.valor(onde, QStringLiteral("GTFINAL"), z.gtFinal, gtInicial_ + d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("VENDALIQUIDA"), z.vendaLiquida, d.vendas);
        diferencas_.inteiro(onde, QStringLiteral("COO da redução"), z.cooReducao, e.COO);
        QMap<QString, Valor> lidos;
        for (auto t = z.totalizadores.cbegin(); t != z.totalizadores.cend(); ++t) {
            if (t.value().zero()) continue;
            QString k = t.key();
            if (k == QLatin1String("CANC")) diferencas_.valor(onde, k, t.value(), d.cancelamentos);
            else if (k == QLatin1String("DESC")) diferencas_.valor(onde, k, t.value(), d.descontos);
            else if (k.startsWith(u'F')) lidos[QStringLiteral("F")] += t.value();
            else if (k.startsWith(u'I')) lidos[QStringLiteral("I")] += t.value();
            else if (k.startsWith(u'N')) lidos[QStringLiteral("N")] += t.value();
            else lidos[k.contains(u',') ? k : k.right(4).insert(2, u',')] += t.value();
        }
        if (!z.totalizadores.contains(QStringLiteral("CANC")) && !d.cancelamentos.zero())
            diferencas_.valor(onde, QStringLiteral("CANC"), Valor(), d.cancelamentos);
        if (!z.totalizadores.contains(QStringLiteral("DESC")) && !d.descontos.zero())
            diferencas_.valor(onde, QStringLiteral("DESC"), Valor(), d.descontos);
        confiraTotalizadores(onde, lidos, d.totalizadores);
    }

    void confiraSintegra(int32_t dia, const DiaModelo& d) {
        DadosSintegra dados = DadosSintegraDaEmpresa();
        CompleteDadosSintegraAM(dados);
        dados.diaInicial = dados.diaFinal = dia;
        dados.responsavel = QStringLiteral("RESPONSAVEL DEMO");
        dados.com60I = true;
        const QString arquivo = estacao_.pasta() + QStringLiteral("SINTEGRA.TXT");
        ResultadoSintegra r;
        if (!GereArquivoSintegra(dados, arquivo, false, r)) {
            diferencas_.confira(false, QStringLiteral("SINTEGRA"), r.erro);
            return;
        }
        for (const QString& a : r.avisos) diferencas_.confira(false, QStringLiteral("SINTEGRA"), QStringLiteral("aviso: ") + a);
        QStringList linhas;
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        const Sintegra s = LeiaSintegra(linhas);
        const QString onde = QStringLiteral("SINTEGRA 60M");
        diferencas_.inteiro(onde, QStringLiteral("registros"), s.r60M.size(), 1);
        if (s.r60M.size() != 1) return;
        const Registro60M& m = s.r60M[0];
        diferencas_.valor(onde, QStringLiteral("venda bruta"), m.vendaBruta, d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("grande total"), m.grandeTotal, gtInicial_ + d.vendaBruta);
        diferencas_.inteiro(onde, QStringLiteral("CRZ"), m.reducoes, crzInicial_ + 1);
        QMap<QString, Valor> lidos;
        for (auto a = s.r60A.cbegin(); a != s.r60A.cend(); ++a) {
            if (a.value().zero()) continue;
            if (a.key() == QLatin1String("CANC")) diferencas_.valor(QStringLiteral("SINTEGRA 60A"), a.key(), a.value(), d.cancelamentos);
            else if (a.key() == QLatin1String("DESC")) diferencas_.valor(QStringLiteral("SINTEGRA 60A"), a.key(), a.value(), d.descontos);
            else if (a.key().size() == 4 && a.key()[0].isDigit()) lidos[QString(a.key()).insert(2, u',')] += a.value();
            else lidos[a.key()] += a.value();
        }
        confiraTotalizadores(QStringLiteral("SINTEGRA 60A"), lidos, d.totalizadores);
        // Each item sold, by its coupon, for what it was sold.
        QMap<QString, Valor> itens;
        for (auto a = s.r60I.cbegin(); a != s.r60I.cend(); ++a) {
            if (a.key() == QLatin1String("CANC")) diferencas_.valor(QStringLiteral("SINTEGRA 60I"), a.key(), a.value(), d.cancelamentos);
            else if (a.key().size() == 4 && a.key()[0].isDigit()) itens[QString(a.key()).insert(2, u',')] += a.value();
            else itens[a.key()] += a.value();
        }
        if (!s.r60I.contains(QStringLiteral("CANC")) && !d.cancelamentos.zero())
            diferencas_.valor(QStringLiteral("SINTEGRA 60I"), QStringLiteral("CANC"), Valor(), d.cancelamentos);
        confiraTotalizadores(QStringLiteral("SINTEGRA 60I"), itens, d.totalizadores);
    }

    void confiraEFD(int32_t dia, const DiaModelo& d) {
        OpcoesVendasPeriodo o;
        o.de = o.ate = dia;
        o.perfil = 0;
        const QString arquivo = estacao_.pasta() + QStringLiteral("VENDAS_PERIODO.TXT");
        ResultadoVendasPeriodo r;
        if (!GereArquivoVendasPeriodo(o, arquivo, r)) {
            diferencas_.confira(false, QStringLiteral("EFD"), r.erro);
            return;
        }
        QStringList linhas;
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        const QList<RegistroC405> z = LeiaEFD(linhas);
        const QString onde = QStringLiteral("EFD C405");
        diferencas_.inteiro(onde, QStringLiteral("registros"), z.size(), 1);
        if (z.size() != 1) return;
        diferencas_.valor(onde, QStringLiteral("venda bruta"), z[0].vendaBruta, d.vendaBruta);
        diferencas_.valor(onde, QStringLiteral("grande total"), z[0].grandeTotal, gtInicial_ + d.vendaBruta);
        diferencas_.inteiro(onde, QStringLiteral("CRZ"), z[0].reducoes, crzInicial_ + 1);
        QMap<QString, Valor> lidos;
        for (auto t = z[0].c420.cbegin(); t != z[0].c420.cend(); ++t) {
            if (t.value().zero()) continue;
            const QString& k = t.key();
            if (k.startsWith(QLatin1String("Can"))) diferencas_.valor(QStringLiteral("EFD C420"), k, t.value(), d.cancelamentos);
            else if (k.startsWith(QLatin1String("DT"))) diferencas_.valor(QStringLiteral("EFD C420"), k, t.value(), d.descontos);
            else if (k.size() == 7 && k[2] == u'T') lidos[k.mid(3, 2) + u',' + k.mid(5, 2)] += t.value();
            else lidos[k.left(1)] += t.value();
        }
        confiraTotalizadores(QStringLiteral("EFD C420"), lidos, d.totalizadores);
    }

    void confiraExportacao(const DiaModelo& d) {
        for (const QString& a : QDir(frmMain().PastaShare).entryList({QStringLiteral("????????.???")}, QDir::Files))
            QFile::remove(frmMain().PastaShare + a);
        if (!ExporteCaixaRetaguarda(chaveTurno_)) {
            diferencas_.confira(false, QStringLiteral("exportação"), QStringLiteral("não exportada"));
            return;
        }
        const QStringList arquivos = QDir(frmMain().PastaShare).entryList({QStringLiteral("????????.???")}, QDir::Files);
        diferencas_.inteiro(QStringLiteral("exportação"), QStringLiteral("arquivos"), arquivos.size(), 1);
        if (arquivos.size() != 1) return;
        QFile f(frmMain().PastaShare + arquivos[0]);
        if (!f.open(QIODevice::ReadOnly)) return;
        const Exportacao x = LeiaExportacao(QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")));
        diferencas_.inteiro(QStringLiteral("exportação"), QStringLiteral("cheques"), x.cheques, d.cheques);
        QSet<int32_t> vistos;
        for (const DocumentoExportado& e : x.documentos) {
            const QString onde = cupomDe(e.coo) + QStringLiteral(" exportado");
            const CupomModelo* c = cupomModelo(e.coo);
            if (!c) {
                diferencas_.confira(false, onde, QStringLiteral("não é um cupom do dia"));
                continue;
            }
            if (vistos.contains(e.coo)) diferencas_.confira(false, onde, QStringLiteral("mais de uma vez"));
            vistos << e.coo;
            diferencas_.confira(e.cancelado == c->cancelado(), onde, e.cancelado ? QStringLiteral("cancelado") : QStringLiteral("vendido"));
            if (!c->cancelado()) {
                diferencas_.valor(onde, QStringLiteral("total"), e.total, c->total());
                Valor pago;
                for (Valor v : e.valores) pago += v;
                diferencas_.valor(onde, QStringLiteral("pagamentos"), pago, c->pago());
            }
            diferencas_.inteiro(onde, QStringLiteral("itens"), e.itens.size(), c->itens.size());
            for (int k = 0; k < qMin(e.itens.size(), c->itens.size()); ++k) {
                const ItemExportado& i = e.itens[k];
                const ItemModelo& m = c->itens[k];
                const QString item = onde + QStringLiteral(" item %1").arg(k + 1);
                diferencas_.confira(i.cancelado == (m.cancelado || c->cancelado()), item, QStringLiteral("situação"));
                diferencas_.quantidade(item, QStringLiteral("quantidade"), i.quantidade, m.quantidade);
                diferencas_.valor(item, QStringLiteral("total"), i.total, m.liquido());
                diferencas_.valor(item, QStringLiteral("desconto"), i.descAcres, Valor() - m.desconto);
            }
        }
        for (const CupomModelo& c : dia_)
            if (!vistos.contains(c.coo)) diferencas_.confira(false, cupomDe(c.coo) + QStringLiteral(" exportado"), QStringLiteral("ausente"));
    }

    // The shift's entries: one per coupon sold (a cancelled one's made a cancelled sale), the
    // withdrawal and the supply.
    void confiraLancamentos() {
        QList<LancamentoCaixa> lidos, turno;
        QString erro;
        if (chaveTurno_ >= 2000000) {
            Conexao banco;
            banco.BancoDados = estacao_.pasta() + QStringLiteral("DATA/BD/PEMUPDV_SERVER.FDB");
            if (!banco.conecte()) {
                diferencas_.confira(false, QStringLiteral("lançamentos"), banco.erro().texto());
                return;
            }
            for (const QStringList& l : Consulte(banco, QStringLiteral(
                     "select CODIGO_CAIXA, TIPO, CODIGO_TIPO, cast(VALOR as varchar(24)) as V, DC, FORMAPG_1, "
                     "cast(VALOR_1 as varchar(24)) as V1, FORMAPG_2, cast(VALOR_2 as varchar(24)) as V2, FORMAPG_3, "
                     "cast(VALOR_3 as varchar(24)) as V3, FORMAPG_4, cast(VALOR_4 as varchar(24)) as V4 "
                     "from CAIXAS_LANCAMENTOS where CODIGO_CAIXA = %1").arg(chaveTurno_))) {
                LancamentoCaixa x;
                x.caixa = l[0].toInt();
                x.tipo = l[1].toInt();
                x.codigoTipo = l[2].toInt();
                x.valor = V(l[3]);
                x.saida = l[4].toInt() == 1;
                for (int k = 0; k < 4; ++k) {
                    x.formas[k] = l[5 + 2 * k].toInt();
                    x.valores[k] = V(l[6 + 2 * k]);
                }
                lidos << x;
            }
        } else if (!LeiaLancamentos(ArquivoPDV(QStringLiteral("CAIXAS_LANCAMENTOS.DAT")), lidos, erro)) {
            diferencas_.confira(false, QStringLiteral("lançamentos"), erro);
            return;
        }
        Valor sangrias, suprimentos;
        QMap<int32_t, QList<LancamentoCaixa>> porCupom;
        for (const LancamentoCaixa& l : lidos) {
            if (l.caixa != chaveTurno_) continue;
            if (l.tipo == 0 || l.tipo == 4) porCupom[l.codigoTipo] << l;
            else if (l.tipo == 1 && l.saida) sangrias += l.valor;
            else if (l.tipo == 2) suprimentos += l.valor;
            else diferencas_.confira(false, QStringLiteral("lançamentos do caixa"), QStringLiteral("lançamento do tipo %1").arg(l.tipo));
        }
        for (const CupomModelo& c : dia_) {
            const QString onde = cupomDe(c.coo) + QStringLiteral(" no caixa");
            const QList<LancamentoCaixa> dele = porCupom.take(chaves_.value(c.coo));
            diferencas_.inteiro(onde, QStringLiteral("lançamentos"), dele.size(), 1);
            if (dele.size() != 1) continue;
            const LancamentoCaixa& l = dele[0];
            // Sold: the sale with its lines as typed; cancelled open: a sale of nothing; cancelled
            // afterwards: a cancelled sale of nothing.
            diferencas_.inteiro(onde, QStringLiteral("tipo"), l.tipo, c.fim == Fim::CanceladoDepois ? 4 : 0);
            diferencas_.valor(onde, QStringLiteral("valor"), l.valor, c.fim == Fim::Vendido ? c.total() : Valor());
            QMap<int32_t, Valor> formas, esperadas;
            for (int k = 0; k < 4; ++k)
                if (l.formas[k] > 0) formas[l.formas[k]] += l.valores[k];
            if (c.fim == Fim::Vendido)
                for (const PagamentoModelo& p : c.pagamentos) esperadas[p.forma] += p.valor;
            QList<int32_t> chaves = formas.keys() + esperadas.keys();
            for (int32_t f : QSet<int32_t>(chaves.begin(), chaves.end()))
                diferencas_.valor(onde, QStringLiteral("forma %1").arg(f), formas.value(f), esperadas.value(f));
        }
        for (auto k = porCupom.cbegin(); k != porCupom.cend(); ++k)
            diferencas_.confira(false, QStringLiteral("lançamentos do caixa"), QStringLiteral("venda de um cupom que não é do dia (%1)").arg(k.key()));
        const QString onde = QStringLiteral("lançamentos do caixa");
        diferencas_.valor(onde, QStringLiteral("sangrias"), sangrias, sangria_);
        diferencas_.valor(onde, QStringLiteral("suprimentos"), suprimentos, suprimento_);
    }

    void confiraRelatorio(const DiaModelo& d) {
        QStringList linhas;
        RelatorioCaixa relatorio(chaveTurno_, 48);
        if (!relatorio.Gere(linhas, QString(30, u'1'))) {
            diferencas_.confira(false, QStringLiteral("relatório do caixa"), QStringLiteral("não gerado"));
            return;
        }
        const RelatorioLido r = LeiaRelatorio(linhas);
        const QString onde = QStringLiteral("relatório do caixa");
        diferencas_.confira(r.vendas, onde, QStringLiteral("sem as vendas realizadas"));
        diferencas_.valor(onde, QStringLiteral("vendas realizadas"), r.totalVendas, d.vendas);
        diferencas_.valor(onde, QStringLiteral("imposto"), r.imposto, d.imposto);
        diferencas_.valor(onde, QStringLiteral("DINHEIRO recebido"), r.formas.value(QStringLiteral("DINHEIRO")), d.formas.value(1));
        diferencas_.valor(onde, QStringLiteral("CHEQUE recebido"), r.formas.value(QStringLiteral("CHEQUE")), d.formas.value(2));
        diferencas_.valor(onde, QStringLiteral("sangrias"), r.sangrias, sangria_);
        // It counts the coupons of the shift's sale entries: a coupon cancelled after its sale
        // made its entry a cancelled one.
        int emitidos = 0;
        for (const CupomModelo& c : dia_) emitidos += c.fim != Fim::CanceladoDepois;
        diferencas_.inteiro(onde, QStringLiteral("cupons emitidos"), r.cupons, emitidos);
        if (qgetenv("PDV_LIVROS_MOSTRE") == "S") std::cout << linhas.join(u'\n').toStdString() << std::endl;
    }

    // The nozzles' totalizers, the pumps' and the volumes sold.
    void confiraBicos() {
        const QMap<QString, Valor> automacao = encerrantesAutomacao();
        QMap<QString, Valor> bicos;
        QString erro;
        if (!LeiaEncerrantesBicos(frmMain().PastaDados + QStringLiteral("BICOS.DAT"), bicos, erro)) {
            diferencas_.confira(false, QStringLiteral("bicos"), erro);
            return;
        }
        for (const Bico& b : bicos_) {
            const QString onde = QStringLiteral("bico ") + b.hexa;
            diferencas_.quantidade(onde, QStringLiteral("encerrante"), bicos.value(b.hexa), encerrantesBicos_.value(b.hexa));
            diferencas_.quantidade(onde, QStringLiteral("volume da bomba no dia"), automacao.value(b.hexa) - encerrantesIniciais_.value(b.hexa),
                                   volumesBombas_.value(b.hexa));
            const Valor afastamento = bicos.value(b.hexa) - automacao.value(b.hexa);
            if (!afastamento.zero())
                std::cout << "[ LIVROS   ] bico " << b.hexa.toStdString() << ": encerrante " << ValorToTexto3Dec(afastamento).toStdString()
                          << " do da bomba (abastecimentos vendidos fora de ordem)" << std::endl;
        }
    }

    // Every difference found, each a failure of its own.
    void relate() {
        for (const QString& l : diferencas_.linhas()) ADD_FAILURE() << l.toStdString();
        diferencas_ = Diferencas();
    }

    std::string mensagensOperador() const {
        QStringList t;
        for (const PedidoOperador& p : operador.pedidos()) t << p.texto;
        return t.join(u'|').toStdString();
    }

    uint32_t semente_ = 0;
    int vendas_ = 0;
    bool truncando_ = false;
    std::mt19937 rng_;
    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador;
    TfrmMain principal_;
    TfrmVendas_Main* vendas = nullptr;
    AreaAbastecimentos* area_ = nullptr;
    SimuladorAutomacao simulador_;
    int32_t chaveTurno_ = 0;
    Valor gtInicial_;
    int crzInicial_ = 0;
    qint64 jornalInicial_ = 0;
    QList<Bico> bicos_;
    QList<Produto> produtos_;
    Valor precoQueijo_;
    QList<int32_t> pendentes_;
    QList<CupomModelo> dia_;
    QMap<QString, Valor> encerrantesIniciais_, volumesBombas_, encerrantesBicos_;
    QMap<int32_t, int32_t> chaves_;  // the coupons' keys by their numbers, as the database gave them
    int cheques_ = 0;
    Valor sangria_ = Valor::deInteiro(150), suprimento_ = Valor::deInteiro(80);
    Diferencas diferencas_;
};

TEST_P(LivrosDoDia, EveryOutputOfASeededDayTellsTheSameStoryToTheCent) {
    // --- The day ---
    for (int n = 0; n < vendas_ && !HasFatalFailure(); ++n) {
        venda();
        if (n == vendas_ / 3) {
            movimento("1", "150,00", [&] {
                operador.responda(mrYes);  // "Confirma sangria"
                operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrNo); });  // no other
            });
            movimento("2", "80,00", [&] { operador.responda(mrYes); });  // "Confirma reforço"
        }
    }
    // The fuelings taken back are sold again before the day ends: none is left behind.
    for (int n = 0; n < 50 && !pendentes_.isEmpty() && !HasFatalFailure(); ++n) venda(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(pendentes_.isEmpty());
    ASSERT_FALSE(tela().CupomAbertoNaTela());

    // --- The day closed: the Z ---
    operador.conduza(QStringLiteral("TfrmReducaoZ_Confirmacao"), [](QDialog& d) {
        auto& f = static_cast<TfrmReducaoZ_Confirmacao&>(d);
        return f.logica().tecla(0, QString(f.logica().digito()));
    });
    operador.responda(mrOk);  // "Redução Z emitida com sucesso!"
    const QDate movimento = ecf().DataMovimento;
    {
        ReducaoZGuardada z(false, 0, FontesEncerrantesZDaEstacao());
        const bool feita = z.Execute();
        if (!feita) relate();
        ASSERT_TRUE(feita) << mensagensOperador();
    }
    const EstadoECFSimulado e = ecf();
    ASSERT_EQ(e.CRZ, crzInicial_ + 1);
    ASSERT_TRUE(movimento.isValid());
    const int32_t dia = DataToDiaSerial(movimento.toString(QStringLiteral("dd/MM/yyyy")));

    // --- Every output ---
    const DiaModelo d = modeloDoDia();
    if (qgetenv("PDV_LIVROS_MOSTRE") == "S")
        for (const CupomModelo& c : dia_) {
            std::cout << cupomDe(c.coo).toStdString() << " fim " << int(c.fim) << " total " << texto(c.total()).toStdString()
                      << " troco " << texto(c.troco()).toStdString() << std::endl;
            for (const ItemModelo& i : c.itens)
                std::cout << "   " << i.descricao.toStdString() << " q " << ValorToTexto3Dec(i.quantidade).toStdString()
                          << " p " << ValorToTexto3Dec(i.preco).toStdString() << " bruto " << texto(i.bruto).toStdString()
                          << " desc " << texto(i.desconto).toStdString() << (i.cancelado ? " CANCELADO" : "") << std::endl;
            for (const PagamentoModelo& p : c.pagamentos)
                std::cout << "   forma " << p.forma << " " << texto(p.valor).toStdString() << std::endl;
        }
    QFile jornal(PastaECFSimulado() + QStringLiteral("JORNAL.TXT"));
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    jornal.seek(jornalInicial_);
    confiraJornal(LeiaJornal(jornal.readAll()), d);
    confiraBanco();
    confiraArquivosCupons();
    confiraRegistroZ(e, d);
    confiraSintegra(dia, d);
    confiraEFD(dia, d);
    confiraExportacao(d);
    confiraLancamentos();
    confiraRelatorio(d);
    confiraBicos();
    confiraDocumentosEletronicos();

    std::cout << "[ LIVROS   ] " << d.vendidos << " cupons vendidos, " << d.cancelados << " cancelados, venda bruta "
              << texto(d.vendaBruta).toStdString() << std::endl;
    relate();
}

INSTANTIATE_TEST_SUITE_P(Impressora, LivrosDoDia, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Truncando" : "Arredondando"; });

}  // namespace
