#include "reports/mix_vendas.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "common/ordenacao.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "registry/employees/funcionarios.h"

#include <QFileInfo>

#include <utility>

namespace {

QString ValorChave(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave)) return l.mid(chave.size()).trimmed();
    return {};
}

bool Verdadeiro(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    return t.startsWith(u'T') || t.startsWith(u'S') || t == QLatin1String("1");
}

// Integers only: the codes come from files and go into the SQL text.
QString JunteInteiros(const QStringList& codigos) {
    QStringList partes;
    for (const QString& c : codigos) {
        bool ok = false;
        const int64_t n = c.trimmed().toLongLong(&ok);
        if (ok) partes << QString::number(n);
    }
    return partes.join(u',');
}

enum class Grupo { Base, Destacado };

struct Acumulo {
    QStringList& lista;
    QList<int32_t> codigos;  // parallel to lista
};

QString Nome(int32_t codigoPemu) {
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigoPemu(codigoPemu, f)) return {};
    return f.leia<"NOME">();
}

// One group's query; false when the server did not answer it.
bool ConsulteGrupo(Consulta& q, Grupo grupo, const QString& codigos, const QString& vendedores, bool valoresEmReais,
                   int32_t diaIni, int minIni, int32_t diaFim, int minFim, Valor& somaMes, Acumulo& a) {
    const QString p = QStringLiteral("  and CUPOM_ITENS.PRODUTO_CODPEMU in (") + codigos + u')';
    const QString v = vendedores.isEmpty()
                          ? QString()
                          : QStringLiteral("and  CUPOM_ITENS.VENDEDOR_CODPEMU in (") + vendedores + u')';
    const QStringList cabeca{QStringLiteral("select CUPOM_ITENS.VENDEDOR_CODPEMU,"),
                             QStringLiteral("       sum(CUPOM_ITENS.TOTAL) as TOTAL,"),
                             QStringLiteral("       sum(CUPOM_ITENS.QUANTIDADE) as QUANTIDADE,")};
    const QStringList juncao{QStringLiteral("from  CUPOM_MAIN"),
                             QStringLiteral("join  CUPOM_ITENS on CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD")};
    QStringList filtro{QStringLiteral("  and CUPOM_MAIN.INDEXFIELD > 0"), QStringLiteral("  and CUPOM_MAIN.CANCELADO = 'F'"),
                       QStringLiteral("  and CUPOM_ITENS.CANCELADO = 'F'"), p};
    if (!v.isEmpty()) filtro << v;
    filtro << QStringLiteral("group by CUPOM_ITENS.VENDEDOR_CODPEMU, MOV_DIA_ATUAL");
    QStringList sql = cabeca;
    sql << QStringLiteral("       0 MOV_DIA_ATUAL") << juncao
        << QStringLiteral("where ((CUPOM_MAIN.DATA >= :DATAINI and CUPOM_MAIN.HORA >= :HORAINI) and "
                          "(CUPOM_MAIN.DATA <= :DATAFIM and CUPOM_MAIN.HORA <= :HORAFIM))")
        << filtro << QStringLiteral("union") << cabeca << QStringLiteral("       1 MOV_DIA_ATUAL") << juncao
        << QStringLiteral("where (CUPOM_MAIN.DATA = :DATAFIM and CUPOM_MAIN.HORA <= :HORAFIM)") << filtro
        << QStringLiteral("order by 1, 4, 3 desc");
    q.definaSQL(sql);
    q.parametro("DATAINI", ValorSQL(diaIni));
    q.parametro("HORAINI", ValorSQL(minIni));
    q.parametro("DATAFIM", ValorSQL(diaFim));
    q.parametro("HORAFIM", ValorSQL(minFim));
    if (!q.abra()) return false;
    const QString medida = valoresEmReais ? QStringLiteral("TOTAL") : QStringLiteral("QUANTIDADE");
    const int campoMes = grupo == Grupo::Base ? 4 : 5;
    const int campoDia = grupo == Grupo::Base ? 6 : 7;
    for (; !q.eof(); q.proximo()) {
        const int32_t codigo = q.campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
        const bool doDia = q.campo(QStringLiteral("MOV_DIA_ATUAL")).inteiro() == 1;
        const Valor total = q.campo(QStringLiteral("TOTAL")).valor();
        const Valor quantidade = q.campo(QStringLiteral("QUANTIDADE")).valor();
        const Valor m = q.campo(medida).valor();
        if (!doDia) somaMes += m;
        const int i = a.codigos.indexOf(codigo);
        if (i < 0) {
            QStringList f{QString::number(codigo), Nome(codigo), ValorToTexto(total), ValorToTexto3Dec(quantidade)};
            for (int k = 4; k <= 9; ++k) f << QStringLiteral("0,000");
            if (doDia) {
                f[campoDia] = ValorToTexto3Dec(m);
                f[9] = ValorToTexto3Dec(m);
            } else {
                f[campoMes] = ValorToTexto3Dec(m);
                f[8] = ValorToTexto3Dec(m);
            }
            a.lista << JunteCamposDelimitados(DelimitadorCampos, f);
            a.codigos << codigo;
            continue;
        }
        QStringList f;
        SepareCamposMinimo(DelimitadorCampos, a.lista[i], f, 10);
        auto some = [&](int campo, Valor v) { f[campo] = ValorToTexto3Dec(TextoToValor4Dec(f[campo]) + v); };
        if (doDia) {
            some(campoDia, m);
            some(9, m);
        } else {
            some(2, total);
            some(3, quantidade);
            some(campoMes, m);
            some(8, m);
        }
        a.lista[i] = JunteCamposDelimitados(DelimitadorCampos, f);
    }
    return true;
}

Valor Percentual(Valor parte, Valor total) {
    return parte.vezes(Valor::deInteiro(100)).divididoPor(total);
}

}  // namespace

OpcoesMix LeiaOpcoesMix(const QStringList& linhasBase, const QStringList& linhasDestacado,
                        const QStringList& linhasGeral, const QStringList& linhasOpcoesGerais, bool forcarLitros) {
    OpcoesMix o;
    o.IndicesBase = ValorChave(linhasBase, QStringLiteral("OP88_INDICES_COMBUSTIVEIS_BASE="));
    o.DescricaoBase = ValorChave(linhasBase, QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_BASE="));
    o.IndicesDestacado = ValorChave(linhasDestacado, QStringLiteral("OP88_INDICES_COMBUSTIVEIS_DESTACADO="));
    o.DescricaoDestacado = ValorChave(linhasDestacado, QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_DESTACADO="));
    const QString reais = ValorChave(linhasGeral, QStringLiteral("OP88_APRESENTAR_VALORES_EM_REAIS_NA_TELA_MIX="));
    o.ValoresEmReais = !forcarLitros && (reais.isEmpty() || Verdadeiro(reais));
    const int minutos = TextoToInteiro(ValorChave(linhasOpcoesGerais, QStringLiteral("OP88_TEMPO_PARA_ATUALIZAR_MIX_PDV=")));
    o.MinutosAtualizarMix = minutos < 1 ? 3 : minutos;
    return o;
}

OpcoesMix LeiaOpcoesMix() {
    const EstadoMain& e = frmMain();
    bool litros = false;
    for (const QString& pasta : {e.PastaShare, e.PastaDados})
        if (!pasta.isEmpty() && QFileInfo::exists(encontreArquivo(pasta, QStringLiteral("WC616988_VALORES_LITROS.PEMU"))))
            litros = true;
    return LeiaOpcoesMix(LinhasOpcoesRetaguarda(QStringLiteral("WC616988_BASE.PEMU")),
                         LinhasOpcoesRetaguarda(QStringLiteral("WC616988_DESTACADO.PEMU")),
                         LinhasOpcoesRetaguarda(QStringLiteral("WC616988_GERAL.PEMU")),
                         LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")), litros);
}

QStringList CodigosMix(const QString& indices) {
    QString t = indices;
    t.replace(QStringLiteral("\u00FE\u00FE"), QStringLiteral("\n"));
    t.remove(DelimitadorCampos);
    QStringList codigos;
    for (const QString& c : t.split(u'\n'))
        if (!c.trimmed().isEmpty()) codigos << c.trimmed();
    return codigos;
}

bool ReturnTotaisVendedores(const QStringList& ListaBase, const QStringList& ListaDestacado, int32_t diaInicio,
                            int minutoInicio, int32_t diaFim, int minutoFim, const QStringList& ListaVendedores,
                            bool valoresEmReais, Valor& TotalGeral, Valor& TotalBase, Valor& TotalDestacado,
                            QStringList& Lista, bool& consultaFalhou) {
    Lista.clear();
    TotalGeral = TotalBase = TotalDestacado = Valor();
    consultaFalhou = false;
    if (diaInicio <= 0 || diaFim <= 0) return false;
    const QString base = JunteInteiros(ListaBase), destacado = JunteInteiros(ListaDestacado);
    if (base.isEmpty() && destacado.isEmpty()) return false;
    if (!QFileInfo::exists(ArquivoFuncionarios())) return false;
    const QString vendedores = JunteInteiros(ListaVendedores);

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    Acumulo a{Lista, {}};
    if (!base.isEmpty() &&
        !ConsulteGrupo(*q, Grupo::Base, base, vendedores, valoresEmReais, diaInicio, minutoInicio, diaFim, minutoFim,
                       TotalBase, a))
        consultaFalhou = true;
    if (!destacado.isEmpty() &&
        !ConsulteGrupo(*q, Grupo::Destacado, destacado, vendedores, valoresEmReais, diaInicio, minutoInicio, diaFim,
                       minutoFim, TotalDestacado, a))
        consultaFalhou = true;
    TotalGeral = TotalBase + TotalDestacado;
    if (Lista.isEmpty()) return false;
    Sort_TXTFile(DelimitadorCampos, Lista, valoresEmReais ? QStringLiteral("2") : QStringLiteral("3"), false, 30, 12);
    return true;
}

QString TextoMix(bool valoresEmReais, Valor valor) {
    const QString t = valoresEmReais ? QStringLiteral("R$ ") + ValorToTextoMilhar(2, valor)
                                     : ValorToTextoMilhar(3, valor) + QStringLiteral(" L");
    return t.size() > 15 ? t.left(15) : t.rightJustified(15, u' ');
}

QString TextoPercentualMix(Valor percentual) { return QString::number(percentual.parteInteira()) + u'%'; }

bool LeiaOrdenarPorDia() {
    QString valor;
    REGS_LerValor(SessaoMix, ChaveOrdemMix, QString(), valor);
    return valor.startsWith(u'T', Qt::CaseInsensitive);
}

bool GraveOrdenarPorDia(bool porDia) {
    return REGS_GravarValor(SessaoMix, ChaveOrdemMix, QString(), porDia ? QStringLiteral("T") : QStringLiteral("F"));
}

MixVendas::MixVendas(OpcoesMix opcoes, Fonte fonte) : opcoes_(std::move(opcoes)), fonte_(fonte) {
    if (opcoes_.MinutosAtualizarMix >= 1 && opcoes_.MinutosAtualizarMix <= 999)
        tempoAtualizacao_ = opcoes_.MinutosAtualizarMix * 60;
}

void MixVendas::Atualize(int alturaArea) {
    TextoTotalMes = TextoTotalDia = QStringLiteral("0%");
    fila_.clear();
    TotalPaginas = 0;
    if (opcoes_.DescricaoBase.isEmpty()) opcoes_.DescricaoBase = QStringLiteral("Base");
    if (opcoes_.DescricaoDestacado.isEmpty()) opcoes_.DescricaoDestacado = QStringLiteral("Destacado");

    const QDate hoje = relogio().agora().date();
    const int32_t diaFim = DataToDiaSerial(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    const int32_t diaIni = DataToDiaSerial(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    Valor totalGeral, totalBase, totalDestacado;
    QStringList linhas;
    bool falhou = false;
    const bool reais = opcoes_.ValoresEmReais;
    fonte_(CodigosMix(opcoes_.IndicesBase), CodigosMix(opcoes_.IndicesDestacado), diaIni, 0, diaFim, 23 * 60 + 59, {}, reais,
           totalGeral, totalBase, totalDestacado, linhas, falhou);
    Indisponivel = falhou;
    if (!linhas.isEmpty())
        Sort_TXTFile(DelimitadorCampos, linhas, OrdenarPorDia ? QStringLiteral("7,5") : QStringLiteral("5,7"), false, 30, 12);

    Valor totalDia, totalDiaDestacado;
    for (int i = 0; i < linhas.size(); ++i) {
        QStringList f;
        SepareCamposMinimo(DelimitadorCampos, linhas[i], f, 10);
        ItemRankMix it;
        it.Posicao = i + 1;
        it.Codigo = TextoToInteiro(f[0]);
        it.Nome = f[1];
        it.DescricaoBase = opcoes_.DescricaoBase;
        it.DescricaoDestacado = opcoes_.DescricaoDestacado;
        it.TotalMensal = TextoToValor3Dec(f[8]);
        it.QuantidadeMensal = TextoToValor3Dec(f[3]);
        it.MensalBase = TextoToValor3Dec(f[4]);
        it.MensalDestacado = TextoToValor3Dec(f[5]);
        it.DiarioBase = TextoToValor3Dec(f[6]);
        it.DiarioDestacado = TextoToValor3Dec(f[7]);
        it.TotalDiario = it.DiarioBase + it.DiarioDestacado;
        it.TextoMensalBase = TextoMix(reais, it.MensalBase);
        it.TextoMensalDestacado = TextoMix(reais, it.MensalDestacado);
        it.TextoDiarioBase = TextoMix(reais, it.DiarioBase);
        it.TextoDiarioDestacado = TextoMix(reais, it.DiarioDestacado);
        it.TextoTotalMensal = TextoMix(reais, reais ? it.TotalMensal : it.QuantidadeMensal);
        it.TextoTotalDiario = TextoMix(reais, it.TotalDiario);
        const Valor baseMes = reais ? it.TotalMensal : it.QuantidadeMensal;
        if (baseMes > Valor()) {
            it.PercentualMensalDestacado = Percentual(it.MensalDestacado, baseMes);
            it.PercentualMensalBase = Percentual(it.MensalBase, baseMes);
        }
        if (it.TotalDiario > Valor()) {
            it.PercentualDiarioDestacado = Percentual(it.DiarioDestacado, it.TotalDiario);
            it.PercentualDiarioBase = Percentual(it.DiarioBase, it.TotalDiario);
        }
        totalDia += it.TotalDiario;
        totalDiaDestacado += it.DiarioDestacado;
        fila_ << it;
    }
    if (totalGeral > Valor()) TextoTotalMes = TextoPercentualMix(Percentual(totalDestacado, totalGeral));
    if (totalDia > Valor()) TextoTotalDia = TextoPercentualMix(Percentual(totalDiaDestacado, totalDia));
    if (fila_.isEmpty()) return;
    // An area lower than one row still shows one row a page.
    LinhasPorPagina = qMax(1, alturaArea / 90);
    TotalPaginas = (int(fila_.size()) + LinhasPorPagina - 1) / LinhasPorPagina;
    SegundosPorPagina = (tempoAtualizacao_ * 2 + TotalPaginas) / (2 * TotalPaginas);
    PaginaAtual = 0;
}

QList<ItemRankMix> MixVendas::ProximaPagina() {
    QList<ItemRankMix> pagina;
    if (fila_.isEmpty()) return pagina;
    ++PaginaAtual;
    TextoPagina = QString::number(PaginaAtual) + u'/' + QString::number(TotalPaginas);
    for (int i = 0; i < LinhasPorPagina && !fila_.isEmpty(); ++i) pagina << fila_.takeFirst();
    return pagina;
}

bool MixVendas::EscolhaOrdem(bool porDia) {
    if (porDia == OrdenarPorDia) return false;
    OrdenarPorDia = porDia;
    GraveOrdenarPorDia(porDia);
    return true;
}
