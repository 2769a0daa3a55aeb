#include "estacao/estacao_grande.h"

#include "app/configuracoes.h"
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "app/parametros.h"
#include "common/impressoras_relatorio.h"
#include "coupon/ibpt.h"
#include "cash/servicos_caixa.h"
#include "data/bdaut.h"
#include "sales/servicos_vendas.h"
#include "cash/abertura.h"
#include "cash/caixas.h"
#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/estatisticas_indices.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/transacao.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/retaguarda_simulada.h"
#include "fiscal/menufiscal/estoque_dia.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "printers/documentos_nao_fiscais.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace estacao_grande {

namespace {

const QString NomeMarca = QStringLiteral("ESTACAO_GRANDE.TXT");
constexpr int CuponsPorLote = 2000;
constexpr int32_t PrimeiroAbastecimento = 1000000;

int escalado(double fracao, int cheio, int minimo) { return std::max(minimo, int(std::lround(cheio * fracao))); }

// The records a file already holds (the demo's coupons), read before it is written anew.
template <class L>
bool leiaExistentes(const QString& arquivo, QVector<Registro<L>>& registros) {
    const FimVarredura fim = VarraArquivo<L>(arquivo, [&](const Registro<L>& r, int64_t) {
        registros.append(r);
        return false;
    });
    return fim == FimVarredura::FimDoArquivo || fim == FimVarredura::SemArquivo;
}

// A date index (CUPOM.IDX, CUPOM.DTM) written in day order: the entries that were there merged in
// before the first new one of a later day.
template <class L>
class IndiceDias {
public:
    IndiceDias(const QString& arquivo, QVector<Registro<L>> existentes) : bloco_(arquivo), existentes_(std::move(existentes)) {
        std::stable_sort(existentes_.begin(), existentes_.end(),
                         [](const Registro<L>& a, const Registro<L>& b) { return a.chave() < b.chave(); });
    }
    void acrescente(const Registro<L>& r) {
        while (proximo_ < existentes_.size() && existentes_[proximo_].chave() <= r.chave()) bloco_.acrescente(existentes_[proximo_++]);
        bloco_.acrescente(r);
    }
    bool conclua() {
        while (proximo_ < existentes_.size()) bloco_.acrescente(existentes_[proximo_++]);
        return bloco_.sincronize();
    }

private:
    BlocoRegistrosEmOrdem<L> bloco_;
    QVector<Registro<L>> existentes_;
    qsizetype proximo_ = 0;
};

struct ProdutoVenda {
    int32_t chave, codigoPemu;
    Valor codigoBarra, preco;
    QString descricao, figuracao;
    uint16_t unidade;
};

struct BicoVenda {
    int32_t chave, codigoVenda, codigoPemu, tanque;
    QString hexa;
    ProdutoVenda combustivel;
    Valor encerrante;
};

class Cronometro {
public:
    explicit Cronometro(ResumoEstacaoGrande& r) : r_(r) { t_.start(); }
    void marque(const QString& passo) {
        r_.tempos << passo + QStringLiteral(": ") + QString::number(t_.restart()) + QStringLiteral(" ms");
        std::printf("%s\n", r_.tempos.last().toLocal8Bit().constData());
        std::fflush(stdout);
    }

private:
    ResumoEstacaoGrande& r_;
    QElapsedTimer t_;
};

bool executeSQL(Conexao& c, const QString& sql, QString& falha) {
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL(sql);
    if (q.execute() && t.confirme()) return true;
    falha = sql + QStringLiteral(": ") + (q.erro().vazio() ? t.erro() : q.erro()).texto();
    return false;
}

// The catalogue and the customers of the station's size, brought in by the program's data update.
bool importeCadastros(const TamanhosEstacaoGrande& t, ResumoEstacaoGrande& resumo, QString& falha) {
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    const int produtos = t.produtos(), clientes = t.clientes();
    for (int i = 1; i <= produtos; ++i) {
        const int fabricante = int((int64_t(i / 1000) * 2654435761u) % 100000);
        const qint64 barra = 7890000000000 + qint64(fabricante) * 100000 + (i % 1000) * 7 + 3;
        QStringList l = LinhaProdutoNovo(100000 + i, barra, QStringLiteral("PRODUTO %1 %2").arg(QChar('A' + i % 26)).arg(i),
                                         ValorToTexto(Valor::deInteiro(i % 90 + 1) + Valor::deBruto((i % 100) * 100)));
        l[13] = QStringLiteral("GRUPO %1").arg(i % 40);
        l[34] = QStringLiteral("01");
        l[35] = QStringLiteral("1,65");
        l[36] = QStringLiteral("01");
        l[37] = QStringLiteral("7,60");
        c.produtos.linhas << l;
    }
    for (int i = 1; i <= clientes; ++i)
        c.clientes.linhas << LinhaClienteNovo(200000 + i, 300000 + i, QStringLiteral("CLIENTE %1").arg(i),
                                              QStringLiteral("52998224725"));
    resumo.pastaExportacao = caminho(resumo.pasta, "EXPORTACAO_GRANDE") + '/';
    QDir(resumo.pastaExportacao).removeRecursively();
    QDir().mkpath(resumo.pastaExportacao);
    EmpresaExportada empresa;
    empresa.cnpj = frmMain().CNPJ;
    if (!GraveExportacao(resumo.pastaExportacao, c, empresa)) {
        falha = QStringLiteral("a exportação da retaguarda simulada não foi gravada");
        return false;
    }
    c = CadastrosRetaguarda();
    AtualizacaoDados atualizacao;
    if (!atualizacao.execute(resumo.pastaExportacao)) {
        falha = QStringLiteral("a atualização de dados parou");
        return false;
    }
    // The back office's stock position: every product with its stock, as the tills receive it.
    const QString posicao = caminho(resumo.pasta, "POSICAO_GRANDE") + '/';
    QDir(posicao).removeRecursively();
    QDir().mkpath(posicao);
    OpcoesAtualizacaoEstoque opcoes;
    opcoes.mensagens = false;
    if (!GereExportacaoPosicaoDemo(posicao, frmMain().CNPJ) || !AtualizeEstoqueESaldo(posicao, opcoes).executado) {
        falha = QStringLiteral("a posição de estoque da retaguarda não foi importada");
        return false;
    }
    QDir(posicao).removeRecursively();
    return true;
}

bool leiaCatalogo(std::vector<ProdutoVenda>& produtos, std::vector<BicoVenda>& bicos, QString& falha) {
    VarraArquivo<LayoutProduto>(CaminhoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t) {
        if (!p.leia<"DELETED">() && p.leia<"TIPO">() == TipoProduto::Produto && p.leia<"VENDAFINAL">() > Valor())
            produtos.push_back({p.chave(), p.leia<"CODIGOPEMU">(), p.leia<"CODIGOBARRA">(), p.leia<"VENDAFINAL">(),
                                p.leia<"DESCRICAO">().trimmed(), p.leia<"FIGURACAO">().trimmed(), p.leia<"UNIDADE">()});
        return false;
    });
    VarraArquivo<LayoutBico>(CaminhoDados(ArquivoBicos), [&](const RegBico& b, int64_t) {
        RegProduto p;
        if (b.leia<"DELETED">() || !ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) return false;
        bicos.push_back({b.chave(), b.leia<"CodigoVenda">(), b.leia<"CodigoPemu">(), b.leia<"TanqueLMC">(),
                         b.leia<"Hexa">().trimmed(),
                         {p.chave(), p.leia<"CODIGOPEMU">(), p.leia<"CODIGOBARRA">(), p.leia<"VENDAFINAL">(),
                          p.leia<"DESCRICAO">().trimmed(), p.leia<"FIGURACAO">().trimmed(), p.leia<"UNIDADE">()},
                         b.leia<"EncerranteAtual">()});
        return false;
    });
    if (produtos.size() < 10 || bicos.empty()) {
        falha = QStringLiteral("o catálogo importado não tem produtos ou bicos");
        return false;
    }
    return true;
}

// The demo's register that sells the nozzles and its operator.
bool caixaEOperador(int32_t& caixa, int32_t& responsavel, int32_t& operadorPemu) {
    caixa = responsavel = operadorPemu = 0;
    VarraArquivo<LayoutCaixa>(ArquivoCaixas(), [&](const RegCaixa& c, int64_t) {
        if (!c.leia<"DELETED">() && c.leia<"DESCRICAO">().trimmed() == QLatin1String("PISTA")) caixa = c.chave();
        return caixa > 0;
    });
    VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& f, int64_t) {
        if (f.leia<"NOME">().trimmed() != QLatin1String("OPERADOR DEMO")) return false;
        responsavel = f.chave();
        operadorPemu = f.leia<"CODIGOPEMU">();
        return true;
    });
    return caixa > 0 && responsavel > 0;
}

int32_t abraTurnoHoje() {
    AberturaCaixa a;
    if (!a.CarregueCaixasEFuncionarios()) return 0;
    a.CarregueBicosDisponiveis();
    a.FormShow();
    int caixa = -1, funcionario = -1;
    for (int i = 0; i < a.caixas().size(); ++i)
        if (a.caixas()[i].Descricao == QLatin1String("PISTA")) caixa = i;
    for (int i = 0; i < a.funcionarios().size(); ++i)
        if (a.funcionarios()[i].Descricao == QLatin1String("OPERADOR DEMO")) funcionario = i;
    if (caixa < 0 || funcionario < 0) return 0;
    a.selecioneCaixa(caixa);
    a.selecioneFuncionario(funcionario);
    return a.btnSaveClick() ? a.codigoTurno() : 0;
}

class Enchedor {
public:
    Enchedor(const TamanhosEstacaoGrande& t, ResumoEstacaoGrande& r, std::vector<ProdutoVenda> produtos,
             std::vector<BicoVenda> bicos)
        : t_(t), r_(r), produtos_(std::move(produtos)), bicos_(std::move(bicos)) {}

    bool encha(QString& falha) {
        EstadoMain& m = frmMain();
        if (!caixaEOperador(caixa_, responsavel_, operadorPemu_)) {
            falha = QStringLiteral("o caixa PISTA ou o OPERADOR DEMO não estão no cadastro");
            return false;
        }
        QVector<RegCupom> cabecalhos;
        QVector<RegCupomProduto> itensAntigos;
        QVector<RegCupomIDX> idxAntigos;
        QVector<RegCupomDTM> dtmAntigos;
        if (!leiaExistentes<LayoutCupom>(ArquivoCupomDAT(), cabecalhos) ||
            !leiaExistentes<LayoutCupomProduto>(ArquivoCupomProdutosDAT(), itensAntigos) ||
            !leiaExistentes<LayoutCupomIDX>(ArquivoCupomIDX(), idxAntigos) ||
            !leiaExistentes<LayoutCupomDTM>(ArquivoCupomDTM(), dtmAntigos)) {
            falha = QStringLiteral("os arquivos de cupons da estação não foram lidos");
            return false;
        }
        for (const RegCupom& c : cabecalhos) chave_ = std::max(chave_, c.chave());
        for (const RegCupom& c : cabecalhos) coo_ = std::max(coo_, c.leia<"NUMERO_COO">());
        if (!proximoGerador(chave_, falha)) return false;
        dat_ = std::make_unique<BlocoRegistrosEmOrdem<LayoutCupom>>(ArquivoCupomDAT());
        itens_ = std::make_unique<BlocoRegistrosEmOrdem<LayoutCupomProduto>>(ArquivoCupomProdutosDAT());
        for (const RegCupom& c : cabecalhos) dat_->acrescente(c);
        for (const RegCupomProduto& i : itensAntigos) itens_->acrescente(i);
        idx_ = std::make_unique<IndiceDias<LayoutCupomIDX>>(ArquivoCupomIDX(), idxAntigos);
        dtm_ = std::make_unique<IndiceDias<LayoutCupomDTM>>(ArquivoCupomDTM(), dtmAntigos);

        // The program's day numbers leave gaps between months: days are stepped through the calendar.
        const int32_t hoje = ReturnDiaSerialHoje();
        r_.hoje = hoje;
        r_.ontem = SubtraiaDiasDiaSerial(hoje, 1);
        r_.primeiroDiaMes = SubtraiaDiasDiaSerial(hoje, t_.diasMes - 1);
        const int32_t primeiroDia = SubtraiaDiasDiaSerial(r_.primeiroDiaMes, t_.diasHistorico);
        const int historico = t_.cuponsHistorico();
        if (!abraAutomacao(falha)) return false;
        Cronometro cronometro(r_);
        int indiceDia = 0;
        for (int32_t dia = primeiroDia; dia <= hoje; dia = SomeDiasDiaSerial(dia, 1), ++indiceDia) {
            const bool doMes = dia >= r_.primeiroDiaMes;
            const int doDia = doMes ? t_.cuponsPorDiaMes
                                    : historico / t_.diasHistorico + (indiceDia < historico % t_.diasHistorico ? 1 : 0);
            int32_t turno = 0;
            if (dia == hoje) {
                if (!fecheLote(falha)) return false;
                turno = abraTurnoHoje();
                r_.turnoAberto = turno;
            } else {
                turno = insiraTurnoFechado(dia);
            }
            if (turno <= 0) {
                falha = QStringLiteral("o turno do dia ") + DiaSerialToData(dia) + QStringLiteral(" não foi aberto");
                return false;
            }
            // The day's keys drawn from the coupons' generator at once, after the shift drew its own.
            if (doDia > 0 && !reserveChaves(doDia, falha)) return false;
            if (dia == r_.ontem) r_.turnoOntem = turno;
            ++crz_;
            const int32_t primeiroCOO = coo_ % 999999 + 1;
            Valor totalDia;
            for (int n = 0; n < doDia; ++n) {
                totalDia += venda(dia, turno, n, doDia);
                if (++noLote_ >= CuponsPorLote && !fecheLote(falha)) return false;
            }
            if (dia < hoje && doDia > 0 && !registreZ(dia, primeiroCOO, totalDia, falha)) return false;
            if (dia == r_.ontem || dia == hoje)
                cronometro.marque(dia == hoje ? QStringLiteral("dia corrente") : QStringLiteral("histórico e mês"));
        }
        if (!fecheLote(falha)) return false;
        if (!dat_->sincronize() || !itens_->sincronize() || !idx_->conclua() || !dtm_->conclua() ||
            !CUPOM_GraveVersaoArquivo() || !CUPOM_PRODUTOS_GraveVersaoArquivo()) {
            falha = QStringLiteral("os arquivos de cupons não foram gravados");
            return false;
        }
        dat_.reset();
        itens_.reset();
        idx_.reset();
        dtm_.reset();
        cronometro.marque(QStringLiteral("arquivos de cupons"));
        if (!executeSQL(*aut_, QStringLiteral("ALTER SEQUENCE GEN_ABASTECIMENTOS RESTART WITH %1").arg(abastecimento_), falha))
            return false;
        // The day-end stock of the last closed day, as its Z leaves it.
        if (!GraveEstoqueFinalDoDia(r_.ontem)) {
            falha = QStringLiteral("o estoque final do dia não foi gravado");
            return false;
        }
        cronometro.marque(QStringLiteral("estoque do dia"));
        // A large import: the figures of every index worked out again.
        for (Conexao* c : {&BD().IB_ConnectionSERVER, aut_.get()}) {
            if (!t_.recalculeEstatisticas) break;
            const ResultadoEstatisticas e = RecalculeEstatisticasIndices(*c, AlcanceEstatisticas::Todas);
            if (!e.ok()) {
                falha = e.falhas.join(QStringLiteral("; "));
                return false;
            }
        }
        cronometro.marque(QStringLiteral("estatísticas dos índices"));
        aut_->desconecte();
        r_.cupons = contagem_;
        r_.itens = contagemItens_;
        r_.abastecimentos = abastecimento_ - PrimeiroAbastecimento;
        Q_UNUSED(m);
        return true;
    }

private:
    bool proximoGerador(int32_t& maior, QString& falha) {
        Consulta q(&BD().IB_ConnectionSERVER);
        q.definaSQL(QStringLiteral("SELECT GEN_ID(CUPOM_G1, 0) AS G FROM RDB$DATABASE"));
        if (!q.abra()) {
            falha = q.erro().texto();
            return false;
        }
        const int32_t gerador = q.campo("G").inteiro();
        q.feche();
        if (gerador >= maior) {
            maior = gerador;
            return true;
        }
        return executeSQL(BD().IB_ConnectionSERVER, QStringLiteral("ALTER SEQUENCE CUPOM_G1 RESTART WITH %1").arg(maior), falha);
    }

    // The printer's counter has six digits and starts again after the last.
    int32_t proximoCOO() {
        coo_ = coo_ >= 999999 ? 1 : coo_ + 1;
        return coo_;
    }

    bool reserveChaves(int n, QString& falha) {
        Consulta q(&BD().IB_ConnectionSERVER);
        q.definaSQL(QStringLiteral("SELECT GEN_ID(CUPOM_G1, %1) AS G FROM RDB$DATABASE").arg(n));
        if (!q.abra()) {
            falha = q.erro().texto();
            return false;
        }
        chave_ = q.campo("G").inteiro() - n;
        return true;
    }

    bool abraAutomacao(QString& falha) {
        aut_ = std::make_unique<Conexao>();
        aut_->BancoDados = caminho(r_.pasta, "AUTOMACAO/DATA/PEMUDB_AUT.FDB");
        if (!aut_->conecte()) {
            falha = QStringLiteral("banco da automação: ") + aut_->erro().texto();
            return false;
        }
        return true;
    }

    int32_t insiraTurnoFechado(int32_t dia) {
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(NovoCodigoCaixaTotal());
        t.grave<"DATA_ABERTURA">(DiaSerialToData(dia));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"DATA_FECHAMENTO">(DiaSerialToData(dia));
        t.grave<"HORA_FECHAMENTO">(QStringLiteral("23:00"));
        t.grave<"CAIXA">(caixa_);
        t.grave<"RESPONSAVEL">(responsavel_);
        t.grave<"VALOR_ABERTURA">(Valor::deInteiro(100));
        t.grave<"IDCOPIA">(frmMain().NumeroPDV);
        QString lista;
        for (const BicoVenda& b : bicos_) lista += QStringLiteral("[%1]").arg(b.chave);
        DefinaBicosDoTurno(t, lista);
        return InsiraCaixaTotal(t) ? t.leia<"INDEXFIELD">() : 0;
    }

    // One sale of the day: its record files, its rows and cash entry in the lot's transaction, and
    // the fuelling it settled.
    Valor venda(int32_t dia, int32_t turno, int n, int doDia) {
        const EstadoMain& m = frmMain();
        const int32_t chave = ++chave_;
        proximoCOO();
        const int minuto = 6 * 60 + int(int64_t(n) * (16 * 60) / std::max(1, doDia));
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"DATA">(DiaSerialToData(dia));
        c.grave<"HORA">(MinutosToHora(minuto).left(5));
        c.grave<"COD_CAIXA">(turno);
        c.grave<"NUMERO_COO">(coo_);
        c.grave<"NUMERO_CCF">(coo_);
        c.grave<"DATA_MOVIMENTO">(QString::number(dia));
        c.grave<"NUMERO_REDUCAO">(QString::number(crz_));
        c.grave<"IDCOPIA">(m.NumeroPDV);
        c.grave<"NUMERO_SERIE_ECF">(m.NumeroSerieECF);
        c.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(operadorPemu_));
        QVector<RegCupomProduto> itens;
        Valor total;
        const bool comAbastecimento = t_.cuponsPorAbastecimento > 0 && chave % t_.cuponsPorAbastecimento == 0;
        for (int i = 1; i <= t_.itensPorCupom; ++i) {
            RegCupomProduto r;
            r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            r.grave<"NUMERO_ITEM">(uint16_t(i));
            r.grave<"NUMERO_SERIE_ECF">(m.NumeroSerieECF);
            r.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(18));
            r.grave<"VENDEDOR_CODPEMU">(operadorPemu_);
            if (i == 1 && comAbastecimento) {
                BicoVenda& b = bicos_[size_t(chave / t_.cuponsPorAbastecimento) % bicos_.size()];
                const Valor litros = Valor::deInteiro(10 + chave % 31) + Valor::deBruto((chave % 997) * 10);
                const int32_t id = abastecimento_++;
                b.encerrante += litros;
                produto(r, b.combustivel, litros, 1);
                r.grave<"BICO_COD">(b.chave);
                r.grave<"BICO_CODPEMU">(b.codigoPemu);
                r.grave<"AUTOMACAO_DATA">(dia);
                r.grave<"AUTOMACAO_HORA">(minuto - 2);
                r.grave<"AUTOMACAO_ENC">(b.encerrante);
                r.grave<"AUTOMACAO_QDE">(litros);
                r.grave<"CHAVE_ABAST">(Valor::deInteiro(id));
                r.grave<"INDEXFIELD_PEMUAUT">(id);
                abastecimentos_.push_back({id, dia, minuto - 2, b, litros, r.leia<"TOTAL">(), chave, coo_});
            } else {
                const ProdutoVenda& p = produtos_[size_t(gerador_() % produtos_.size())];
                produto(r, p, Valor::deInteiro(1 + int(gerador_() % 3)), 0);
                r.grave<"BICO_COD">(-1);
            }
            r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
            total += r.leia<"TOTAL">();
            itens << r;
        }
        c.grave<"TOTAL">(total);
        // Every fourth sale is paid in two forms.
        const bool duas = chave % 4 == 0;
        const Valor primeira = duas ? total.divididoPor(Valor::deInteiro(2)) : total;
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(primeira, 0);
        c.grave<"DATA_DEPOSITO">(DiaSerialToData(dia), 0);
        for (int k = 1; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        if (duas) {
            c.grave<"FORMAPG_COD">(2, 1);
            c.grave<"VALOR">(total - primeira, 1);
            c.grave<"DATA_DEPOSITO">(DiaSerialToData(dia), 1);
        }
        c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
        dat_->acrescente(c);
        for (const RegCupomProduto& i : itens) itens_->acrescente(i);
        RegCupomIDX e;
        e.grave<"DIA">(dia);
        e.grave<"INDEXFIELD">(chave);
        idx_->acrescente(e);
        RegCupomDTM d;
        d.grave<"DATA_MOVIMENTO">(dia);
        d.grave<"INDEXFIELD">(chave);
        d.grave<"NUMERO_REDUCAO">(crz_);
        d.grave<"IDCOPIA">(m.NumeroPDV);
        dtm_->acrescente(d);
        lote_.push_back({c, itens});
        ++contagem_;
        contagemItens_ += int(itens.size());
        return total;
    }

    static void produto(RegCupomProduto& r, const ProdutoVenda& p, Valor quantidade, uint16_t tipo) {
        r.grave<"TIPOITEM">(tipo);
        r.grave<"PRODUTO_COD">(p.chave);
        r.grave<"PRODUTO_CODPEMU">(p.codigoPemu);
        r.grave<"PRODUTO_CODBARRAS">(p.codigoBarra);
        r.grave<"PRODUTO_DESC">(p.descricao);
        r.grave<"PRODUTO_FIGURACAO">(p.figuracao);
        r.grave<"PRODUTO_UNMEDIDA">(p.unidade);
        r.grave<"QUANTIDADE">(quantidade);
        r.grave<"PRECO_VENDA">(p.preco);
        r.grave<"TOTAL">(p.preco.vezes(quantidade));
    }

    // The lot's rows and cash entries in one transaction, and its settled fuellings in one of the
    // automation database.
    bool fecheLote(QString& falha) {
        if (!lote_.empty()) {
            Transacao t(&BD().IB_ConnectionSERVER);
            for (const auto& [cabecalho, itens] : lote_) {
                if (!InsiraLinhasVendaNaTransacao(t, cabecalho, itens, falha) ||
                    !InsiraLancamentoCaixaNaTransacao(t, LancamentoVendaDoCupom(cabecalho), falha)) {
                    t.desfaca();
                    return false;
                }
            }
            if (!t.confirme()) {
                falha = t.erro().texto();
                return false;
            }
        }
        lote_.clear();
        noLote_ = 0;
        if (abastecimentos_.empty()) return true;
        Transacao t(aut_.get());
        Consulta q(aut_.get(), &t);
        q.definaSQL(QStringLiteral(
            "INSERT INTO ABASTECIMENTOS_HISTORICO (INDEXFIELD, DELETED, ORIGEM, DATA, HORA, BICO, BICO_LMC, PPL, VOLUME, "
            "VALOR, ENCERRANTE, ENCERRANTE_INICIAL, CODIGO_VENDEDOR, CHAVE_ABASTECIMENTO, PDV_SELECAO, "
            "CODIGO_CUPOM_BAIXA, DATA_BAIXA, HORA_BAIXA, NUMERO_NF, TANQUE_LMC, COMBUSTIVEL) VALUES (:ID, 'T', 0, :DATA, "
            ":HORA, :BICO, :BICO_LMC, :PPL, :VOLUME, :VALOR, :ENCERRANTE, :INICIAL, :VENDEDOR, :CHAVE, :PDV, :CUPOM, "
            ":DATA_BAIXA, :HORA_BAIXA, :COO, :TANQUE, :COMBUSTIVEL)"));
        for (const Abastecimento& a : abastecimentos_) {
            q.parametro("ID", a.id);
            q.parametro("DATA", a.dia);
            q.parametro("HORA", a.minuto);
            q.parametro("BICO", a.bico.hexa);
            q.parametro("BICO_LMC", a.bico.codigoVenda);
            q.parametro("PPL", a.bico.combustivel.preco);
            q.parametro("VOLUME", a.litros);
            q.parametro("VALOR", a.valor);
            q.parametro("ENCERRANTE", a.bico.encerrante);
            q.parametro("INICIAL", a.bico.encerrante - a.litros);
            q.parametro("VENDEDOR", operadorPemu_);
            q.parametro("CHAVE", Valor::deInteiro(a.id));
            q.parametro("PDV", frmMain().NumeroPDV);
            q.parametro("CUPOM", a.cupom);
            q.parametro("DATA_BAIXA", a.dia);
            q.parametro("HORA_BAIXA", a.minuto + 2);
            q.parametro("COO", a.coo);
            q.parametro("TANQUE", a.bico.tanque);
            q.parametro("COMBUSTIVEL", a.bico.combustivel.chave);
            if (!q.execute()) {
                falha = QStringLiteral("ABASTECIMENTOS_HISTORICO: ") + q.erro().texto();
                return false;
            }
        }
        q.feche();
        abastecimentos_.clear();
        if (t.confirme()) return true;
        falha = t.erro().texto();
        return false;
    }

    bool registreZ(int32_t dia, int32_t primeiroCOO, Valor total, QString& falha) {
        const EstadoMain& m = frmMain();
        // The demo's own days keep their Z.
        if (ExisteReducaoZ_DataECF(dia, m.NumeroPDV)) return true;
        RegReducaoZ z;
        z.grave<"DATAGERACAO">(dia);
        z.grave<"DATA">(dia);
        z.grave<"NUMEROECF">(m.NumeroPDV);
        z.grave<"NUMEROSERIEECF">(m.NumeroSerieECF);
        z.grave<"PRIMEIROCOO">(primeiroCOO);
        z.grave<"ULTIMOCOO">(coo_);
        z.grave<"REDUCOES">(crz_);
        z.grave<"VENDABRUTA">(total);
        z.grave<"VENDALIQUIDA">(total);
        z.grave<"GTINICIAL">(gt_);
        gt_ += total;
        z.grave<"GTFINAL">(gt_);
        z.grave<"CUPONSEMITIDOS">((coo_ - primeiroCOO + 999999) % 999999 + 1);
        z.grave<"COOREDUCAOZ">(proximoCOO());
        z.grave<"DTEMISSAOREDUCAOZ">(dia);
        z.grave<"HREMISSAOREDUCAOZ">(23 * 3600);
        if (RegistreNovaReducaoZ(z, {{QStringLiteral("01T1800"), total}}, true) <= 0) {
            falha = QStringLiteral("a redução Z do dia ") + DiaSerialToData(dia) + QStringLiteral(" não foi registrada");
            return false;
        }
        // The Z is one of the printer's documents too.
        RegDocumentoNaoFiscal d;
        d.grave<"DATA">(dia);
        d.grave<"HORA">(23 * 3600);
        d.grave<"NUMERO_PDV">(m.NumeroPDV);
        d.grave<"TIPO">(uint16_t(0));
        d.grave<"COO">(coo_);
        d.grave<"CRZ">(crz_);
        d.grave<"NUMERO_SERIE_ECF">(m.NumeroSerieECF);
        d.grave<"DATA_MOVIMENTO">(dia);
        if (DocumentosNAOFiscais_SaveToDisk(d) == 0) return true;
        falha = QStringLiteral("o documento da redução Z do dia ") + DiaSerialToData(dia) + QStringLiteral(" não foi gravado");
        return false;
    }

    struct Abastecimento {
        int32_t id, dia, minuto;
        BicoVenda bico;
        Valor litros, valor;
        int32_t cupom, coo;
    };

    const TamanhosEstacaoGrande& t_;
    ResumoEstacaoGrande& r_;
    std::vector<ProdutoVenda> produtos_;
    std::vector<BicoVenda> bicos_;
    std::unique_ptr<BlocoRegistrosEmOrdem<LayoutCupom>> dat_;
    std::unique_ptr<BlocoRegistrosEmOrdem<LayoutCupomProduto>> itens_;
    std::unique_ptr<IndiceDias<LayoutCupomIDX>> idx_;
    std::unique_ptr<IndiceDias<LayoutCupomDTM>> dtm_;
    std::unique_ptr<Conexao> aut_;
    std::vector<std::pair<RegCupom, QVector<RegCupomProduto>>> lote_;
    std::vector<Abastecimento> abastecimentos_;
    std::mt19937 gerador_{132};
    int32_t chave_ = 0, coo_ = 0, crz_ = 0, abastecimento_ = PrimeiroAbastecimento;
    int32_t caixa_ = 0, responsavel_ = 0, operadorPemu_ = 0;
    int noLote_ = 0, contagem_ = 0, contagemItens_ = 0;
    Valor gt_;
};

// Questions are answered yes, every box is noted on the error output: the making waits for nobody.
class OperadorDoFabricante final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "[%s] %s\n", p.titulo.toLocal8Bit().constData(), p.texto.toLocal8Bit().constData());
        return {p.tipo == TipoPedido::Pergunta ? int(mrYes) : int(mrOk), p.valorInicial};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        std::fprintf(stderr, "[janela] %s\n", nome.toLocal8Bit().constData());
        return mrOk;
    }
};

QString linhaResumo(const char* chave, const QString& valor) { return QString::fromLatin1(chave) + '=' + valor; }

bool graveResumo(const ResumoEstacaoGrande& r) {
    QStringList l{linhaResumo("TAMANHOS", r.tamanhos),
                  linhaResumo("HOJE", QString::number(r.hoje)),
                  linhaResumo("ONTEM", QString::number(r.ontem)),
                  linhaResumo("PRIMEIRO_DIA_MES", QString::number(r.primeiroDiaMes)),
                  linhaResumo("TURNO_ABERTO", QString::number(r.turnoAberto)),
                  linhaResumo("TURNO_ONTEM", QString::number(r.turnoOntem)),
                  linhaResumo("CUPONS", QString::number(r.cupons)),
                  linhaResumo("ITENS", QString::number(r.itens)),
                  linhaResumo("ABASTECIMENTOS", QString::number(r.abastecimentos)),
                  linhaResumo("PRODUTOS", QString::number(r.produtos)),
                  linhaResumo("CLIENTES", QString::number(r.clientes)),
                  linhaResumo("EXPORTACAO", r.pastaExportacao)};
    for (const QString& t : r.tempos) l << linhaResumo("TEMPO", t);
    return SaveFileFromStringList(caminho(r.pasta, NomeMarca), l);
}

}  // namespace

}  // namespace estacao_grande

using namespace estacao_grande;

void EncerreProgramaNaEstacao(TfrmMain& principal) {
    servicosCaixa() = ServicosCaixa();
    servicosVendas() = ServicosVendas();
    EstadoMain& e = frmMain();
    e.CaixaAtual = -1;
    e.RegCaixaAtual.clear();
    principal.FinalizeSistema();
    TBDAut::libere();
    TBD::libere();
    e.BDLocalConectado = e.BDServerConectado = e.BDAutConectado = false;
    e.Config.LeituraBombasAtiva = false;
    ApliqueParametros(LeiaParametros({}), e);
    // What the start read from the station's settings and tables goes back to a new process's.
    CarregueConfiguracoes({}, 0, e);
    tabelaIBPT().limpe();
    instaleImpressoraFiscalRelatorios(nullptr);
    e.PortaECF = 0;
}

int TamanhosEstacaoGrande::produtos() const { return escalado(fracao, 300000, 50); }
int TamanhosEstacaoGrande::clientes() const { return escalado(fracao, 100000, 50); }
int TamanhosEstacaoGrande::cuponsHistorico() const { return escalado(fracao, 1000000, 0); }

QString TamanhosEstacaoGrande::descricao() const {
    return QStringLiteral("v4, fracao %1, mes %2x%3, historico %4 dias, %5 itens, abastecimento 1/%6")
        .arg(fracao, 0, 'g', 6)
        .arg(diasMes)
        .arg(cuponsPorDiaMes)
        .arg(diasHistorico)
        .arg(itensPorCupom)
        .arg(cuponsPorAbastecimento) +
           (recalculeEstatisticas ? QString() : QStringLiteral(", estatísticas na partida"));
}

bool LeiaResumoEstacaoGrande(const QString& pasta, ResumoEstacaoGrande& r) {
    r = ResumoEstacaoGrande();
    QStringList linhas;
    if (!CarregueArquivoTexto(caminho(pasta, NomeMarca), linhas)) return false;
    r.pasta = pasta;
    for (const QString& l : linhas) {
        const QString chave = l.section('=', 0, 0), valor = l.section('=', 1);
        if (chave == QLatin1String("TAMANHOS")) r.tamanhos = valor;
        else if (chave == QLatin1String("HOJE")) r.hoje = valor.toInt();
        else if (chave == QLatin1String("ONTEM")) r.ontem = valor.toInt();
        else if (chave == QLatin1String("PRIMEIRO_DIA_MES")) r.primeiroDiaMes = valor.toInt();
        else if (chave == QLatin1String("TURNO_ABERTO")) r.turnoAberto = valor.toInt();
        else if (chave == QLatin1String("TURNO_ONTEM")) r.turnoOntem = valor.toInt();
        else if (chave == QLatin1String("CUPONS")) r.cupons = valor.toInt();
        else if (chave == QLatin1String("ITENS")) r.itens = valor.toInt();
        else if (chave == QLatin1String("ABASTECIMENTOS")) r.abastecimentos = valor.toInt();
        else if (chave == QLatin1String("PRODUTOS")) r.produtos = valor.toInt();
        else if (chave == QLatin1String("CLIENTES")) r.clientes = valor.toInt();
        else if (chave == QLatin1String("EXPORTACAO")) r.pastaExportacao = valor;
        else if (chave == QLatin1String("TEMPO")) r.tempos << valor;
    }
    return r.turnoAberto > 0 && !r.tamanhos.isEmpty();
}

QString PastaEstacaoGrande(double fracao) {
    const QString base = qEnvironmentVariableIsSet("PDV_ESTACAO_GRANDE")
                             ? qEnvironmentVariable("PDV_ESTACAO_GRANDE")
                             : QStringLiteral(PDV_PASTA_BUILD "/estacoes-grandes");
    return caminho(base, QStringLiteral("fracao-%1").arg(fracao, 0, 'g', 6));
}

bool CrieEstacaoGrande(const QString& pasta, const TamanhosEstacaoGrande& tamanhos, ResumoEstacaoGrande& resumo,
                       QString& falha) {
    if (LeiaResumoEstacaoGrande(pasta, resumo) && resumo.tamanhos == tamanhos.descricao()) return true;
    Operador* anterior = &operador();
    OperadorDoFabricante fabricante;
    instaleOperador(&fabricante);
    struct Devolva {
        Operador* o;
        ~Devolva() { instaleOperador(o); }
    } devolva{anterior};
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    resumo = ResumoEstacaoGrande();
    resumo.pasta = pasta;
    resumo.tamanhos = tamanhos.descricao();
    Cronometro cronometro(resumo);
    if (!CrieEstacaoDemo(pasta)) {
        falha = QStringLiteral("a estação de demonstração não foi criada");
        return false;
    }
    frmMain().definaPastas(pasta);
    bool ok = false;
    {
        TfrmMain principal;
        if (!principal.Inicie(pasta, {}).continuar) {
            falha = QStringLiteral("a estação não iniciou");
            return false;
        }
        cronometro.marque(QStringLiteral("estação de demonstração"));
        // The history goes in without a wait for each page written; the station then writes
        // through again, as a till's databases do.
        for (Conexao* c : {&BD().IB_ConnectionSERVER}) c->conecteDefinindoEscritaSincrona(false);
        std::vector<ProdutoVenda> produtos;
        std::vector<BicoVenda> bicos;
        ok = importeCadastros(tamanhos, resumo, falha);
        if (ok) cronometro.marque(QStringLiteral("atualização de dados"));
        ok = ok && leiaCatalogo(produtos, bicos, falha);
        if (ok) {
            resumo.produtos = int(produtos.size());
            resumo.clientes = tamanhos.clientes();
            Enchedor enchedor(tamanhos, resumo, std::move(produtos), std::move(bicos));
            ok = enchedor.encha(falha);
        }
        BD().IB_ConnectionSERVER.conecteDefinindoEscritaSincrona(true);
        principal.FinalizeSistema();
        TBD::libere();
    }
    if (!ok) return false;
    cronometro.marque(QStringLiteral("fim"));
    return graveResumo(resumo);
}
