#include "registry/nozzles/encerrantes_z.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/registros_ordenados.h"
#include "data/transacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"

#include <QDateTime>

#include <vector>

namespace {

QString arquivoZ() { return ArquivoPDV(QString::fromLatin1(ArquivoEncerranteZ)); }
QString arquivoHistorico() { return ArquivoPDV(QString::fromLatin1(ArquivoHistoricoEncerrante)); }

int minutosAgora() {
    const QTime t = relogio().agora().time();
    return t.hour() * 60 + t.minute();
}

QString linhaHistorico(const RegHistoricoEncerrante& r) {
    QString l;
    const auto campo = [&](const QString& v) { l += DelimitadorCampos + v + DelimitadorCampos; };
    for (int32_t n : {r.leia<"DiaReducao">(), r.leia<"DataGravacao">(), r.leia<"HoraGravacao">(), r.leia<"NumeroPDV">()})
        campo(QString::number(n));
    campo(r.leia<"NumeroSerieECF">());
    for (int32_t n : {r.leia<"CRZ">(), r.leia<"UltimoCupom">(), r.leia<"IndexBico">(), r.leia<"CodigoPemu">(),
                      r.leia<"CodigoVenda">()})
        campo(QString::number(n));
    campo(r.leia<"Identificacao">());
    campo(ValorToTexto3Dec(r.leia<"PrecoVenda">()));
    campo(ValorToTexto3Dec(r.leia<"Encerrante">()));
    return l;
}

RegHistoricoEncerrante comumHistorico(int32_t dia, int32_t crz, int32_t ultimoCupom) {
    const EstadoMain& e = frmMain();
    RegHistoricoEncerrante r;
    r.grave<"DiaReducao">(dia);
    r.grave<"DataGravacao">(ReturnDiaSerialHoje());
    r.grave<"HoraGravacao">(minutosAgora());
    r.grave<"NumeroPDV">(e.NumeroPDV);
    r.grave<"NumeroSerieECF">(e.NumeroSerieECF.left(25));
    r.grave<"CRZ">(crz);
    r.grave<"UltimoCupom">(ultimoCupom);
    return r;
}

void graveBicoHistorico(RegHistoricoEncerrante& r, const RegBico& b) {
    r.grave<"IndexBico">(b.chave());
    r.grave<"CodigoPemu">(b.leia<"CodigoPemu">());
    r.grave<"CodigoVenda">(b.leia<"CodigoVenda">());
    r.grave<"Identificacao">(b.leia<"Identificacao">().left(30));
}

}  // namespace

int TamanhoRegistroEncerranteZ() { return RegEncerranteReducaoZ::Tamanho; }
bool SalveVersaoEncerranteZ() { return GraveVersaoArquivo(ArquivoDados("W6169160.BD"), RegEncerranteReducaoZ::Tamanho); }
int32_t LeiaVersaoEncerranteZ() { return LeiaVersaoArquivo(ArquivoDados("W6169160.BD")); }
int TamanhoRegistroHistoricoEncerrante() { return RegHistoricoEncerrante::Tamanho; }
bool SalveVersaoHistoricoEncerrante() {
    return GraveVersaoArquivo(ArquivoDados("W6169160F.BD"), RegHistoricoEncerrante::Tamanho);
}
int32_t LeiaVersaoHistoricoEncerrante() { return LeiaVersaoArquivo(ArquivoDados("W6169160F.BD")); }

void GraveEncerrantesReducaoZ(int32_t dia, bool substituir) {
    QList<RegBico> bicos;
    ListeRegistrosBicos(bicos);
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">()) continue;
        // This nozzle's entry of the day, and where it stands.
        int64_t posicao = -1;
        RegEncerranteReducaoZ existente;
        VarraArquivo<LayoutEncerranteReducaoZ>(arquivoZ(), [&](const RegEncerranteReducaoZ& r, int64_t p) {
            if (r.chave() > dia) return true;
            if (r.chave() == dia && !r.leia<"DELETED">() && r.leia<"IndexBico">() == b.chave()) {
                posicao = p;
                existente = r;
                return true;
            }
            return false;
        });
        if (posicao >= 0 && !substituir) continue;
        RegEncerranteReducaoZ r = posicao >= 0 ? existente : RegEncerranteReducaoZ();
        r.grave<"DiaReducao">(dia);
        r.grave<"DELETED">(false);
        r.grave<"IndexBico">(b.chave());
        r.grave<"CodigoPemu">(b.leia<"CodigoPemu">());
        r.grave<"CodigoVenda">(b.leia<"CodigoVenda">());
        r.grave<"Identificacao">(b.leia<"Identificacao">().left(30));
        r.grave<"PrecoVenda">(ReturnPrecoBico_ByCodigoVenda(b.leia<"CodigoVenda">()));
        r.grave<"Encerrante">(b.leia<"EncerranteAtual">());
        if (posicao < 0) {
            GraveRegistroOrdenado(arquivoZ(), r, true);
            continue;
        }
        // In its place; a failed rewrite leaves the entry as it was.
        auto f = AbraCadastro(arquivoZ(), RegEncerranteReducaoZ::Tamanho, ModoAbertura::LeituraEscrita);
        if (!f || !f->tomeParaMudanca() || !f->posicione(posicao) || !f->grave(r.dados()) || !f->sincronize())
            LogFalhaGravacaoRegistro(arquivoZ(), QStringLiteral("Falha ao regravar o encerrante da redução Z"));
    }
}

bool GraveHistoricoEncerrantesReducaoZ(int32_t dia, int32_t crz, const FontesEncerrantesZ& fontes) {
    QList<RegBico> bicos;
    if (!ListeRegistrosBicos(bicos)) return false;
    const int32_t ultimo = fontes.ultimoCupom ? fontes.ultimoCupom() : -1;
    RegHistoricoEncerrante comum = comumHistorico(dia, crz, ultimo);
    const bool automacao = fontes.automacaoAtiva && fontes.automacaoAtiva() && fontes.encerranteLinha;
    // The nozzles this reduction already has: a run stopped midway and run again adds only the
    // rest, so each reduction keeps one record per nozzle.
    QList<int32_t> gravados;
    VarraArquivo<LayoutHistoricoEncerrante>(arquivoHistorico(), [&](const RegHistoricoEncerrante& r, int64_t) {
        if (r.chave() > dia) return true;
        if (r.chave() == dia && r.leia<"CRZ">() == crz && !r.leia<"DELETED">()) gravados << r.leia<"IndexBico">();
        return false;
    });
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">() || gravados.contains(b.chave())) continue;
        RegHistoricoEncerrante r = comum;
        graveBicoHistorico(r, b);
        r.grave<"PrecoVenda">(ReturnPrecoBico_ByCodigoVenda(b.leia<"CodigoVenda">()));
        Valor encerrante = b.leia<"EncerranteAtual">();
        Valor linha;
        if (automacao && fontes.encerranteLinha(b.leia<"CodigoVenda">(), linha) && linha > Valor())
            encerrante = ArredondeValor(2, linha);
        r.grave<"Encerrante">(encerrante);
        GraveRegistroOrdenado(arquivoHistorico(), r, true);
    }
    return true;
}

bool ReturnHistoricoEncerrante(int32_t dia, QStringList& lista) {
    lista.clear();
    // The latest day at or before the one asked that has records.
    int32_t achado = INT32_MIN;
    const FimVarredura fim =
        VarraArquivo<LayoutHistoricoEncerrante>(arquivoHistorico(), [&](const RegHistoricoEncerrante& r, int64_t) {
            if (r.chave() > dia) return true;
            achado = r.chave();
            return false;
        });
    if (fim == FimVarredura::SemArquivo || achado == INT32_MIN) return false;
    QString serie;
    bool primeiro = true;
    VarraArquivo<LayoutHistoricoEncerrante>(arquivoHistorico(), [&](const RegHistoricoEncerrante& r, int64_t) {
        if (r.chave() > achado) return true;
        if (r.chave() < achado || r.leia<"DELETED">()) return false;
        if (primeiro) {
            serie = r.leia<"NumeroSerieECF">();
            primeiro = false;
        } else if (r.leia<"NumeroSerieECF">() != serie) {
            return false;
        }
        const QString codigo = QString::number(r.leia<"CodigoPemu">());
        for (int i = 0; i < lista.size(); ++i)
            if (ReturnCampo(8, DelimitadorCampos, lista[i]) == codigo) {
                lista.removeAt(i);
                break;
            }
        lista << linhaHistorico(r);
        return false;
    });
    return !lista.isEmpty();
}

void RecrieHistoricoEncerrantes(const FontesEncerrantesZ& f) {
    if (!f.automacaoAtiva || !f.automacaoAtiva() || !f.encerranteLinha || !f.diaMovimento) return;
    const int32_t movimento = f.diaMovimento();
    const int32_t d = SubtraiaDiasDiaSerial(movimento, 1);
    bool existe = false;
    VarraArquivo<LayoutHistoricoEncerrante>(arquivoHistorico(), [&](const RegHistoricoEncerrante& r, int64_t) {
        existe = r.chave() == d;
        return r.chave() >= d;
    });
    if (existe) return;
    QList<RegBico> bicos;
    ListeRegistrosBicos(bicos);
    struct Lembrado {
        RegBico bico;
        Valor encerrante;
    };
    std::vector<Lembrado> lembrados;
    QList<int32_t> codigos;
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">() || codigos.contains(b.leia<"CodigoVenda">())) continue;
        codigos << b.leia<"CodigoVenda">();
        Valor e;
        if (f.encerranteLinha(b.leia<"CodigoVenda">(), e) && e > Valor())
            lembrados.push_back({b, TextoToValor3Dec(ValorToTexto3Dec(e))});
    }
    if (lembrados.empty()) return;
    int32_t u = f.primeiroCupomApos ? f.primeiroCupomApos(d, movimento) : -1;
    if (u >= 0) {
        u -= 1;
        if (f.volumeDesde) {
            const std::map<int32_t, Valor> vendido = f.volumeDesde(u + 1);
            for (Lembrado& l : lembrados) {
                const auto it = vendido.find(l.bico.chave());
                if (it != vendido.end()) l.encerrante = l.encerrante - it->second;
            }
        }
    }
    if (u == -1) u = f.ultimoCupom ? f.ultimoCupom() : 0;
    if (u == 0) u = 1;
    RegHistoricoEncerrante comum = comumHistorico(d, -1, u);
    for (const Lembrado& l : lembrados) {
        RegHistoricoEncerrante r = comum;
        graveBicoHistorico(r, l.bico);
        r.grave<"PrecoVenda">(Valor());
        const Valor e = l.encerrante.corte(2);
        r.grave<"Encerrante">(e < Valor() ? Valor() : e);
        GraveRegistroOrdenado(arquivoHistorico(), r, true);
    }
}

void RegistreEncerrantesReducaoZ(int32_t dia, int32_t crz, const FontesEncerrantesZ& fontes) {
    GraveHistoricoEncerrantesReducaoZ(dia, crz, fontes);
    GraveEncerrantesReducaoZ(dia, false);
}

bool EncerrantesFechamentoAnterior(int32_t dia, QStringList& lista, const FontesEncerrantesZ& fontes) {
    RecrieHistoricoEncerrantes(fontes);
    return ReturnHistoricoEncerrante(SubtraiaDiasDiaSerial(dia, 1), lista);
}

bool ExcluaPosicaoBico(const QString& codigo) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    if (!q || !t) return false;
    // The code comes from a database row: bound, never spliced into the statement.
    q->definaSQL(QStringLiteral("DELETE FROM POSICAO_BICO WHERE BICO = :BICO"));
    q->parametro(QStringLiteral("BICO"), codigo);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}
