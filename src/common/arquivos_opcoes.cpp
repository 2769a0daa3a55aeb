#include "common/arquivos_opcoes.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using T = TomadaOpcoes;
using P = ParOpcoes;

// name, working copy, take-over, pair, scrambled lines, EMPTY marker
constexpr ArquivoOpcoes Tabela[] = {
    // Fiscal documents.
    {"WC616924.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC616926.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC6169069.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169080.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169111.PEMU", nullptr, T::Mover, P::Opcoes, true, false},
    {"WC6169072.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169070.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169081.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169071.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169073.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, false},
    {"WC6169082.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, true},
    {"WC6169093.PEMU", nullptr, T::MoverSeLegivel, P::Fiscal, false, false},
    // Sale, payment and cash.
    {"WC6169041.PEMU", nullptr, T::Mover, P::Opcoes, false, false},
    {"WC6169045.PEMU", nullptr, T::Nenhuma, P::Opcoes, false, false},
    {"WC6169045_4.PEMU", nullptr, T::Nenhuma, P::Opcoes, false, false},
    {"WC6169VC15.PEMU", nullptr, T::Mover, P::Opcoes, false, false},
    {"WC6169046.PEMU", nullptr, T::Mover, P::Opcoes, true, false},
    {"FECHINV.PEMU", nullptr, T::Nenhuma, P::Opcoes, false, false},
    {"WC6169047.PEMU", nullptr, T::Mover, P::Opcoes, true, false},
    {"WC6169048.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC6169056.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC6169049.PEMU", nullptr, T::Mover, P::Listas, true, false},
    {"WC6169058.PEMU", nullptr, T::MoverSeLegivel, P::Nenhum, false, false},
    {"WC6169059.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC616964.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC616965.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC616965_MOT.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC6169033.PEMU", nullptr, T::Mover, P::Listas, true, false},
    {"WC6169066.PEMU", nullptr, T::Mover, P::Opcoes, false, false},
    {"WC6169098.PEMU", nullptr, T::Mover, P::Opcoes, false, false},
    {"WC6169099.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC6169053.PEMU", nullptr, T::Mover, P::Listas, false, false},
    {"WC6169060.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC616988_GERAL.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC616988_BASE.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC616988_DESTACADO.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC616988_GRUPOS_EXCECAO.PEMU", nullptr, T::Nenhuma, P::Listas, false, false},
    // General, handheld terminals, partners, the back office's link, the wallet.
    {"WC6169779.PEMU", nullptr, T::Mover, P::Listas, true, false},
    {"WC6169077.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC6169096.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC6169078.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC6169095.PEMU", "WC6169095.SET", T::Mover, P::Fiscal, false, false},
    {"WC6169002.PEMU", nullptr, T::MoverSeValido, P::Listas, false, false},
    {"WC6169101.PEMU", "WC6169101.SET", T::Copiar, P::Nenhum, false, false},
    {"WC6169014.PEMU", "WC6169014.SET", T::Copiar, P::Nenhum, false, false},
    {"W61690933TE.PEMU", "W61690933TE.DEF", T::Copiar, P::Nenhum, false, false},
    // List tables and copied files.
    {"CONVENIOS.PEMU", nullptr, T::Nenhuma, P::Nenhum, false, false},
    {"WC6169004TC.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"W6169004CA.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"W61694TTP.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC6169004GLP.PEMU", nullptr, T::MoverSeValido, P::SegundaLista, true, false},
    {"WC6169004LI.PEMU", nullptr, T::MoverSeValido, P::Listas, true, false},
    {"WC6169015BV.PEMU", nullptr, T::Mover, P::Opcoes, true, false},
    {"WC616962.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC6169042.PEMU", nullptr, T::Mover, P::Nenhum, false, false},
    {"WC61693663.PEMU", "WC61693663.DAT", T::Mover, P::Nenhum, false, false},
    // Lists the data update writes into the server database, read where the export lies.
    {"CADMCR.PEMU", nullptr, T::Nenhuma, P::SegundaLista, true, false},
    {"W6169013RF.PEMU", nullptr, T::Nenhuma, P::RFID, false, false},
};

std::function<void(const char*)>& observadorPasso() {
    static std::function<void(const char*)> o;
    return o;
}

void passo(const char* nome) {
    if (observadorPasso()) observadorPasso()(nome);
}

QList<ValorOpcaoEmMemoria>& valoresEmMemoria() {
    static QList<ValorOpcaoEmMemoria> v;
    return v;
}

void apliqueValoresEmMemoria(const ArquivoOpcoes& a, QStringList& linhas) {
    for (const ValorOpcaoEmMemoria& v : valoresEmMemoria()) {
        if (v.arquivo.compare(QLatin1String(a.nome), Qt::CaseInsensitive) != 0) continue;
        if (v.chave.isEmpty()) {
            if (v.linha >= 0 && v.linha < linhas.size()) linhas[v.linha] = v.valor;
            continue;
        }
        const QString k = v.chave.toUpper();
        auto l = std::find_if(linhas.begin(), linhas.end(), [&k](const QString& t) { return TireEspacos(t).toUpper().startsWith(k); });
        if (l != linhas.end()) *l = v.chave + v.valor;
        else linhas << v.chave + v.valor;
    }
}

const char* nomeEstado(EstadoOpcoes e) {
    switch (e) {
    case EstadoOpcoes::Ausente: return "ausente";
    case EstadoOpcoes::Falhou: return "inválido";
    case EstadoOpcoes::Vazio: return "EMPTY";
    case EstadoOpcoes::Lido: return "lido";
    }
    return "";
}

// A share copy taken over only when read whole, judged on the very bytes that go in: a copy still
// arriving (its last line without its end), one holding NUL or other control bytes, or a
// check-lined one that fails its check, would put its missing lines' settings back to their
// defaults, and the working copy it replaced would be gone with the share copy.
bool copiaLegivel(const QByteArray& conteudo) {
    QStringList linhas;
    return JulgueTextoExterno(conteudo, linhas) == LeituraExterna::Ok && !linhas.isEmpty();
}

// The check of a check-lined copy, read from the share file: what it judged must be the bytes
// about to go in (a copy rewritten in between is taken at the next look).
bool passaNoControle(const ArquivoOpcoes& a, const QString& share, const QByteArray& conteudo, bool vazioAceito) {
    const EstadoOpcoes e = LeiaArquivoOpcoes(a, share).estado;
    if (e != EstadoOpcoes::Lido && !(vazioAceito && e == EstadoOpcoes::Vazio)) return false;
    QFile f(share);
    return f.open(QIODevice::ReadOnly) && f.readAll() == conteudo && f.error() == QFileDevice::NoError;
}

bool copiaAceita(const ArquivoOpcoes& a, const QByteArray& conteudo, const QString& share) {
    switch (a.tomada) {
    case T::Nenhuma: return false;
    case T::MoverSeLegivel: return copiaLegivel(conteudo);
    case T::MoverSeValido: return copiaLegivel(conteudo) && passaNoControle(a, share, conteudo, false);
    case T::Mover:
    case T::Copiar: return copiaLegivel(conteudo) && (a.par == P::Nenhum || passaNoControle(a, share, conteudo, true));
    }
    return false;
}

// The share copy's bytes written beside the working copy and renamed over it, keeping the share
// copy's date, once they read whole. The working copy is never missing in between, nor replaced
// by a copy that does not read whole.
enum class Substituicao { Feita, Recusada, Falhou };
Substituicao substituaCopia(const ArquivoOpcoes& a, const QString& origem, const QString& destino) {
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly)) return Substituicao::Falhou;
    const QByteArray conteudo = f.readAll();
    if (f.error() != QFileDevice::NoError) return Substituicao::Falhou;
    const QDateTime data = QFileInfo(origem).lastModified();
    f.close();
    if (!copiaAceita(a, conteudo, origem)) return Substituicao::Recusada;
    const bool feita = SubstituaArquivo(destino, [&](QFile& novo) {
        if (novo.write(conteudo) != conteudo.size() || !novo.flush()) return false;
        novo.setFileTime(data, QFileDevice::FileModificationTime);
        passo("copia gravada");
        return true;
    });
    return feita ? Substituicao::Feita : Substituicao::Falhou;
}

}  // namespace

std::span<const ArquivoOpcoes> ArquivosOpcoes() { return Tabela; }

const ArquivoOpcoes* ArquivoOpcoesPorNome(const QString& nome) {
    for (const ArquivoOpcoes& a : Tabela)
        if (nome.compare(QLatin1String(a.nome), Qt::CaseInsensitive) == 0 ||
            nome.compare(a.nomeCopia(), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

ParametrosPar ParametrosParOpcoes(ParOpcoes par) {
    namespace K = ConstantesVerificacao;
    switch (par) {
    case P::Nenhum: return {};
    case P::Opcoes: return {K::ListaOpcoesP1, K::ListaOpcoesP2};
    case P::Listas: return {K::ListaListasP1, K::ListaListasP2};
    case P::SegundaLista: return {K::ListaSegundaP1, K::ListaSegundaP2};
    case P::Fiscal: return {K::ListaFiscalP1, K::ListaFiscalP2};
    case P::Kits: return {K::ListaKitsP1, K::ListaKitsP2};
    case P::RFID: return {K::ListaRFIDP1, K::ListaRFIDP2};
    }
    return {};
}

void instalePassoTomadaOpcoes(std::function<void(const char*)> observador) {
    observadorPasso() = std::move(observador);
}

LeituraOpcoes LeiaArquivoOpcoes(const ArquivoOpcoes& a, const QString& arquivo) {
    LeituraOpcoes r;
    const QString achado = encontreArquivo(arquivo);
    if (!QFileInfo::exists(achado)) return r;
    r.estado = EstadoOpcoes::Falhou;
    QStringList linhas;
    if (a.par == P::Nenhum) {
        if (!CarregueArquivoTexto(achado, linhas)) return r;
    } else {
        const ParametrosPar p = ParametrosParOpcoes(a.par);
        if (!CarregueListaComControle(achado, linhas, p.p1, p.p2)) return r;
    }
    if (a.linhasEmbaralhadas) {
        QStringList restauradas;
        if (!DescriptografeLinhas(linhas, restauradas)) return r;
        linhas = restauradas;
    }
    if (a.marcadorVazio && !linhas.isEmpty() && TireEspacos(linhas.first()).toUpper() == QLatin1String("EMPTY")) {
        r.estado = EstadoOpcoes::Vazio;
        return r;
    }
    r.estado = EstadoOpcoes::Lido;
    apliqueValoresEmMemoria(a, linhas);
    r.linhas = linhas;
    return r;
}

void DefinaValoresEmMemoriaOpcoes(const QList<ValorOpcaoEmMemoria>& valores) { valoresEmMemoria() = valores; }

namespace {

enum class Tomada { Nenhuma, Feita, Recusada, Falhou };

Tomada tome(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados) {
    if (a.tomada == T::Nenhuma || pastaShare.isEmpty() || pastaDados.isEmpty()) return Tomada::Nenhuma;
    const QString share = encontreArquivo(pastaShare, QString::fromLatin1(a.nome));
    if (!QFileInfo::exists(share)) return Tomada::Nenhuma;
    const QString dados = encontreArquivo(pastaDados, a.nomeCopia());
    if (mesmoArquivo(share, dados)) return Tomada::Nenhuma;
    switch (substituaCopia(a, share, dados)) {
    case Substituicao::Feita: break;
    case Substituicao::Recusada:
        frmMain().SystemLog(QString::fromLatin1(a.nome) + QStringLiteral(": a cópia da pasta share não foi lida por "
                                                                         "inteiro; a cópia de trabalho ficou como estava"));
        return Tomada::Recusada;
    case Substituicao::Falhou:
        frmMain().SystemLog(QString::fromLatin1(a.nome) +
                            QStringLiteral(": a cópia de trabalho não pôde ser gravada; o arquivo novo ficou na pasta share"));
        return Tomada::Falhou;
    }
    passo("copia trocada");
    if (a.tomada == T::Copiar) return Tomada::Feita;
    // Another till may be reading it or have taken it already.
    for (int i = 0; i < 21 && QFileInfo::exists(share) && !ApagueArquivo(share); ++i) AguardeEntreTentativas(200);
    passo("share apagado");
    return Tomada::Feita;
}

}  // namespace

bool AssumaArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados) {
    return tome(a, pastaShare, pastaDados) == Tomada::Feita;
}

LeituraOpcoes CarregueArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados) {
    const QString nome = QString::fromLatin1(a.nome);
    LeituraOpcoes r;
    if (a.tomada == T::Nenhuma) {
        r = LeiaArquivoOpcoes(a, caminho(pastaShare, nome));
    } else {
        const Tomada tomada = tome(a, pastaShare, pastaDados);
        const QString copia = encontreArquivo(pastaDados, a.nomeCopia());
        r = LeiaArquivoOpcoes(a, copia);
        if (r.estado == EstadoOpcoes::Vazio) ApagueArquivo(copia);
        // The back office's copy that does not read, with no working copy to keep: the area's
        // settings failed to update, as the loader tells.
        if (tomada == Tomada::Recusada && r.estado == EstadoOpcoes::Ausente) r.estado = EstadoOpcoes::Falhou;
    }
    if (r.estado == EstadoOpcoes::Falhou || r.estado == EstadoOpcoes::Vazio)
        frmMain().SystemLog(nome + QStringLiteral(": arquivo de opções ") + QString::fromUtf8(nomeEstado(r.estado)));
    return r;
}

LeituraOpcoes CarregueArquivoOpcoes(const ArquivoOpcoes& a) {
    return CarregueArquivoOpcoes(a, frmMain().PastaShare, frmMain().PastaDados);
}

LeituraOpcoes CarregueArquivoOpcoes(const QString& nome) {
    if (const ArquivoOpcoes* a = ArquivoOpcoesPorNome(nome)) return CarregueArquivoOpcoes(*a);
    return {};
}

LeituraOpcoes ConsulteArquivoOpcoes(const ArquivoOpcoes& a, const QString& pastaShare, const QString& pastaDados) {
    if (!pastaShare.isEmpty()) {
        LeituraOpcoes r = LeiaArquivoOpcoes(a, caminho(pastaShare, QString::fromLatin1(a.nome)));
        if (r.lido()) return r;
    }
    if (pastaDados.isEmpty()) return {};
    return LeiaArquivoOpcoes(a, caminho(pastaDados, a.nomeCopia()));
}

bool GraveArquivoOpcoes(const ArquivoOpcoes& a, const QString& arquivo, const QStringList& linhas) {
    QStringList conteudo = linhas;
    if (a.linhasEmbaralhadas) {
        conteudo.clear();
        if (!CriptografeLinhas(linhas, conteudo, 0)) return false;
    }
    if (a.par == P::Nenhum) {
        QString texto;
        for (const QString& l : conteudo) texto += l + QStringLiteral("\r\n");
        return SubstituaArquivo(arquivo, Codec::paraWin1252(texto));
    }
    const ParametrosPar p = ParametrosParOpcoes(a.par);
    return SalveListaComControle(conteudo, arquivo, p.p1, p.p2);
}

bool GraveArquivoOpcoes(const QString& nome, const QString& arquivo, const QStringList& linhas) {
    const ArquivoOpcoes* a = ArquivoOpcoesPorNome(nome);
    return a && GraveArquivoOpcoes(*a, arquivo, linhas);
}

QString ValorOpcao(const QStringList& linhas, const QString& chave) {
    const QString k = chave.toUpper();
    for (const QString& l : linhas) {
        const QString t = TireEspacos(l);
        if (t.toUpper().startsWith(k)) return t.mid(chave.size());
    }
    return {};
}

bool TemOpcao(const QStringList& linhas, const QString& chave) {
    const QString k = chave.toUpper();
    for (const QString& l : linhas)
        if (TireEspacos(l).toUpper().startsWith(k)) return true;
    return false;
}

QStringList ValoresOpcaoExatos(const QStringList& linhas, const QString& chave) {
    QStringList valores;
    for (const QString& l : linhas)
        if (l.startsWith(chave)) valores << l.mid(l.indexOf(u'=') + 1);
    return valores;
}

bool OpcaoTF(const QString& valor) { return !valor.isEmpty() && (valor[0] == u'T' || valor[0] == u't'); }
bool OpcaoIgualT(const QString& valor) { return valor == QLatin1String("T"); }
bool OpcaoSalvoF(const QString& valor) { return valor != QLatin1String("F"); }

int64_t OpcaoInteiro(const QString& valor) {
    const QString t = TireEspacos(valor);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n : 0;
}

Valor OpcaoValor(const QString& valor) {
    bool ok = false;
    const Valor v = TextoToValor4Dec(TireEspacos(valor), &ok);
    return ok ? v : Valor();
}

Valor OpcaoQuantidade(const QString& valor) {
    bool ok = false;
    const Valor v = TextoToValor3Dec(TireEspacos(valor), &ok);
    return ok ? v : Valor();
}

QString DesembaralheValorCodigo(const QString& valor) {
    return DesembaralheTexto(valor, ConstantesVerificacao::ChaveCodigoOpcoes);
}
QString DesembaralheValorSenhaGrupos(const QString& valor) {
    return DesembaralheTexto(valor, ConstantesVerificacao::ChaveSenhaGruposOpcoes);
}
QString EmbaralheValorCodigo(const QString& valor) {
    return EmbaralheTexto(valor, ConstantesVerificacao::ChaveCodigoOpcoes);
}
QString EmbaralheValorSenhaGrupos(const QString& valor) {
    return EmbaralheTexto(valor, ConstantesVerificacao::ChaveSenhaGruposOpcoes);
}

QString TextoFalhaAtualizacao(const QString& area) {
    const EstadoMain& e = frmMain();
    QString texto = area + QStringLiteral("\r\r");
    if (!e.PastaDados.isEmpty() && !QFileInfo(e.PastaDados).absoluteFilePath().startsWith(QFileInfo(e.PastaPrograma).absoluteFilePath()))
        texto += QStringLiteral("Verifique se este PDV está corretamente conectado à rede de computadores.\r\r");
    return texto + QStringLiteral("Refaça a exportação de dados do PEMUGAS e tente novamente\r\r"
                                  "Em caso de duvida, entre em contato com a PEMU Sistemas para maiores informações!");
}

void MostreFalhaAtualizacao(const QString& area) {
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("FALHA AO ATUALIZAR DADOS"), TextoFalhaAtualizacao(area), bdOk, mrOk, 5, 0,
                                     mrOk);
}

bool ObtenhaArquivoOpcoes(const QString& nome, const QString& textoFalha, int minimoLinhas, QStringList& lista,
                          const std::function<bool()>& temCupons) {
    lista.clear();
    const ArquivoOpcoes* a = ArquivoOpcoesPorNome(nome);
    if (!a) return false;
    const EstadoMain& e = frmMain();
    AssumaArquivoOpcoes(*a, e.PastaShare, e.PastaDados);
    const QString copia = encontreArquivo(e.PastaDados, a->nomeCopia());
    if (!QFileInfo::exists(copia)) return false;
    // An empty file is a till the back office has not configured yet: silent until it sells.
    if (QFileInfo(copia).size() == 0) {
        if (temCupons && temCupons()) MostreFalhaAtualizacao(textoFalha);
        return false;
    }
    const LeituraOpcoes l = LeiaArquivoOpcoes(*a, copia);
    if (l.lido() && l.linhas.size() >= minimoLinhas) {
        lista = l.linhas;
        return true;
    }
    frmMain().SystemLog(nome + QStringLiteral(": arquivo de opções inválido"));
    MostreFalhaAtualizacao(textoFalha);
    return false;
}
