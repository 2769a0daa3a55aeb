#include "fiscal/zreduction/arquivos_reducaoz.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/crc32.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <map>
#include <memory>

namespace {

std::function<void(const char*)>& passoMudanca() {
    static std::function<void(const char*)> p;
    return p;
}
void passo(const char* nome) {
    if (passoMudanca()) passoMudanca()(nome);
}

QString naPastaPDV(const char* nome) { return ArquivoPDV(QString::fromLatin1(nome)); }

// The register's lock, waited for as long as another till's change lasts.
class TravaReducaoZ {
public:
    TravaReducaoZ() : trava_(QStringLiteral("ReducaoZ"), opcoes()) {}
    explicit operator bool() const { return trava_.obtida(); }

private:
    static OpcoesTravaRede opcoes() {
        OpcoesTravaRede o;
        o.aguardar = true;
        return o;
    }
    TravaArquivoControle trava_;
};

// Whole files of small records read at once (the index, one record's lines).
template <class L>
bool leiaTudo(const QString& arquivo, QVector<Registro<L>>& saida) {
    saida.clear();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arquivo, Registro<L>::Tamanho, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    if (n == 0) return true;
    QByteArray bytes(int(n * Registro<L>::Tamanho), '\0');
    if (!a->posicione(0) || !a->leia(bytes.data(), n)) return false;
    saida.reserve(int(n));
    for (int64_t i = 0; i < n; ++i)
        saida.append(Registro<L>::deBytes(QByteArrayView(bytes.constData() + i * Registro<L>::Tamanho,
                                                         Registro<L>::Tamanho)));
    return true;
}

bool leiaPorChave(ArquivoRegistros& dat, int32_t chave, RegReducaoZ& r) {
    RegReducaoZ lido;
    if (BusqueRegistroPorChave(dat, chave, lido) < 0 || lido.chave() != chave) return false;
    r = lido;
    return true;
}

RegReducaoZIDX entradaDe(const RegReducaoZ& r) {
    RegReducaoZIDX e;
    e.grave<"DATA">(r.leia<"DATA">());
    e.grave<"INDEXFIELD_REDUCAOZ">(r.chave());
    e.grave<"NUMEROECF">(r.leia<"NUMEROECF">());
    return e;
}

// --- The change: what the files will hold, written down before the first of them is touched --

struct EntradaIndice {
    int32_t chave = 0;
    int32_t dia = 0;
    int32_t ecf = 0;
    bool presente = false;
};

struct MudancaZ {
    QVector<RegReducaoZ> registros;                                       // whole records by key
    QVector<QPair<int32_t, QVector<RegReducaoZAliquota>>> linhas;        // every line of a key
    QVector<EntradaIndice> indices;                                       // the one entry of a key, or none
};

const QByteArray MarcaNota("REDUCAOZ.PND 1\n");

QByteArray serialize(const MudancaZ& m) {
    QByteArray corpo;
    QDataStream s(&corpo, QIODevice::WriteOnly);
    s << quint32(m.registros.size());
    for (const RegReducaoZ& r : m.registros) s << r.bytes();
    s << quint32(m.linhas.size());
    for (const auto& [chave, linhas] : m.linhas) {
        s << qint32(chave) << quint32(linhas.size());
        for (const RegReducaoZAliquota& l : linhas) s << l.bytes();
    }
    s << quint32(m.indices.size());
    for (const EntradaIndice& e : m.indices) s << qint32(e.chave) << qint32(e.dia) << qint32(e.ecf) << e.presente;
    QByteArray nota = MarcaNota + corpo;
    const uint32_t crc = CRC32(nota);
    QDataStream(&nota, QIODevice::Append) << quint32(crc);
    return nota;
}

bool desserialize(const QByteArray& nota, MudancaZ& m) {
    if (nota.size() < MarcaNota.size() + 4 || !nota.startsWith(MarcaNota)) return false;
    quint32 crc = 0;
    QDataStream(nota.right(4)) >> crc;
    if (CRC32(QByteArrayView(nota.constData(), nota.size() - 4)) != crc) return false;
    QDataStream s(nota.mid(MarcaNota.size(), nota.size() - 4 - MarcaNota.size()));
    quint32 n = 0;
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QByteArray b;
        s >> b;
        m.registros.append(RegReducaoZ::deBytes(b));
    }
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        qint32 chave = 0;
        quint32 k = 0;
        s >> chave >> k;
        QVector<RegReducaoZAliquota> linhas;
        for (quint32 j = 0; j < k && s.status() == QDataStream::Ok; ++j) {
            QByteArray b;
            s >> b;
            linhas.append(RegReducaoZAliquota::deBytes(b));
        }
        m.linhas.append({chave, linhas});
    }
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        EntradaIndice e;
        s >> e.chave >> e.dia >> e.ecf >> e.presente;
        m.indices.append(e);
    }
    return s.status() == QDataStream::Ok;
}

// The record of that key made equal to r: in place when it is there, else inserted.
bool garantaRegistro(const RegReducaoZ& r) {
    const QString dat = ArquivoReducaoZDAT();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(dat, RegReducaoZ::Tamanho, ModoAbertura::LeituraEscrita, &falha);
    if (!a) {
        if (falha != FalhaAbertura::Ausente) return false;
        if (GraveRegistroOrdenado(dat, r, true) != ResultadoGravacao::Ok) return false;
        GraveEstampaReducaoZ();
        return true;
    }
    RegReducaoZ lido;
    const int32_t pos = BusqueRegistroPorChave(*a, r.chave(), lido);
    if (pos == -1) {
        a.reset();
        return GraveRegistroOrdenado(dat, r, true) == ResultadoGravacao::Ok;
    }
    if (pos < 0) return false;
    if (lido == r) return true;
    return a->tomeParaMudanca() && a->posicione(pos) && a->grave(r.dados());
}

// Every line of the key made equal to linhas, in their order.
bool garantaLinhas(int32_t chave, const QVector<RegReducaoZAliquota>& linhas) {
    const QString arq = ArquivoReducaoZAliquotasDAT();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arq, RegReducaoZAliquota::Tamanho, ModoAbertura::LeituraEscrita, &falha);
    int32_t pos = -1;
    int n = 0;
    if (!a && falha != FalhaAbertura::Ausente) return false;
    if (a) {
        RegReducaoZAliquota l;
        pos = BusqueRegistroPorChave(*a, chave, l);
        if (pos < -1) return false;
        if (pos >= 0) {
            QVector<RegReducaoZAliquota> atuais{l};
            while (a->posicao() < a->quantidade()) {
                if (!a->leia(l.dados())) return false;
                if (l.chave() != chave) break;
                atuais.append(l);
            }
            n = atuais.size();
            if (atuais == linhas) return true;
            if (n == linhas.size()) {
                if (!a->tomeParaMudanca() || !a->posicione(pos)) return false;
                for (const RegReducaoZAliquota& nova : linhas)
                    if (!a->grave(nova.dados())) return false;
                return true;
            }
        }
        a.reset();
    }
    for (int i = 0; i < n; ++i)
        if (ExcluaRegistroPorPosicao(pos, arq, RegReducaoZAliquota::Tamanho) != 1) return false;
    for (const RegReducaoZAliquota& nova : linhas)
        if (GraveRegistroOrdenado(arq, nova, true) != ResultadoGravacao::Ok) return false;
    GraveEstampaReducaoZAliquotas();
    return true;
}

// The index holds exactly one entry of the key (presente) with its day and ECF, or none.
bool garantaIndice(const EntradaIndice& e) {
    const QString idx = ArquivoReducaoZIDX();
    QVector<RegReducaoZIDX> entradas;
    if (!leiaTudo(idx, entradas)) return false;
    QVector<int32_t> posicoes;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas[i].leia<"INDEXFIELD_REDUCAOZ">() == e.chave) posicoes.append(i);
    if (e.presente && posicoes.size() == 1) {
        const RegReducaoZIDX& atual = entradas[posicoes.first()];
        if (atual.leia<"DATA">() == e.dia && atual.leia<"NUMEROECF">() == e.ecf) return true;
    }
    for (int i = posicoes.size() - 1; i >= 0; --i)
        if (ExcluaRegistroPorPosicao(posicoes[i], idx, RegReducaoZIDX::Tamanho) != 1) return false;
    if (!e.presente) return true;
    RegReducaoZIDX nova;
    nova.grave<"DATA">(e.dia);
    nova.grave<"INDEXFIELD_REDUCAOZ">(e.chave);
    nova.grave<"NUMEROECF">(e.ecf);
    return GraveRegistroOrdenado(idx, nova, true) == ResultadoGravacao::Ok;
}

bool apliqueMudanca(const MudancaZ& m) {
    for (const RegReducaoZ& r : m.registros) {
        if (!garantaRegistro(r)) return false;
        passo("registro");
    }
    for (const auto& [chave, linhas] : m.linhas) {
        if (!garantaLinhas(chave, linhas)) return false;
        passo("linhas");
    }
    for (const EntradaIndice& e : m.indices) {
        if (!garantaIndice(e)) return false;
        passo("indice");
    }
    return SincronizeArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho) &&
           SincronizeArquivoRegistros(ArquivoReducaoZAliquotasDAT(), RegReducaoZAliquota::Tamanho) &&
           SincronizeArquivoRegistros(ArquivoReducaoZIDX(), RegReducaoZIDX::Tamanho);
}

bool removaNota() {
    const QString nota = ArquivoMudancaReducaoZ();
    if (QFile::exists(nota) && !QFile::remove(nota)) return false;
    SincronizePastaDoArquivo(nota);
    passo("concluida");
    return true;
}

// Under the lock: a change left by a dead writer first, then this one. A change that fails
// midway keeps its note, so that the next writer finishes it.
bool executeMudanca(const MudancaZ& m) {
    if (!ConcluaMudancaReducaoZ()) return false;
    if (!SubstituaArquivo(ArquivoMudancaReducaoZ(), serialize(m))) return false;
    passo("nota");
    if (!apliqueMudanca(m)) return false;
    return removaNota();
}

RegReducaoZ comVerificacao(RegReducaoZ r) {
    r.grave<"CHECKSUM">(ReducaoZ_CalculeCodigoVerificacao(r));
    return r;
}

QVector<RegReducaoZAliquota> linhasDoRegistro(const RegReducaoZ& r, const QVector<LinhaTotalizadorZ>& linhas) {
    QVector<RegReducaoZAliquota> saida;
    for (const LinhaTotalizadorZ& l : linhas) {
        const QString codigo = l.codigo.trimmed();
        if (codigo.isEmpty()) continue;
        RegReducaoZAliquota a;
        a.grave<"INDEXFIELD_REDUCAOZ">(r.chave());
        a.grave<"TOTALIZADOR">(codigo.left(5));
        a.grave<"VALOR">(l.valor);
        a.grave<"NUMEROSERIEECF">(r.leia<"NUMEROSERIEECF">());
        a.grave<"REDUCOES">(r.leia<"REDUCOES">());
        a.grave<"CHECKSUM">(ReducaoZAliquota_CalculeCodigoVerificacao(a));
        saida.append(a);
    }
    return saida;
}

EntradaIndice indiceDe(const RegReducaoZ& r, bool presente) {
    return {r.chave(), r.leia<"DATA">(), r.leia<"NUMEROECF">(), presente};
}

}  // namespace

QString ArquivoReducaoZDAT() { return naPastaPDV("REDUCAOZ.DAT"); }
QString ArquivoReducaoZAliquotasDAT() { return naPastaPDV("REDUCAOZ_ALIQUOTAS.DAT"); }
QString ArquivoReducaoZIDX() { return naPastaPDV("REDUCAOZ.IDX"); }
QString ArquivoMudancaReducaoZ() { return naPastaPDV("REDUCAOZ.PND"); }

int ReturnTamanhoRegistroReducaoZ() { return RegReducaoZ::Tamanho; }
int ReturnTamanhoRegistroReducaoZAliquota() { return RegReducaoZAliquota::Tamanho; }
bool GraveEstampaReducaoZ() {
    return GraveArquivoTexto(naPastaPDV("REDUCAOZ.BD"), QString::number(RegReducaoZ::Tamanho));
}
bool GraveEstampaReducaoZAliquotas() {
    return GraveArquivoTexto(naPastaPDV("REDUCAOZ_ALIQUOTAS.BD"), QString::number(RegReducaoZAliquota::Tamanho));
}
int32_t ReturnEstampaReducaoZ() { return TextoToInteiro(LeiaLinhaArquivo(naPastaPDV("REDUCAOZ.BD"), 1)); }
int32_t ReturnEstampaReducaoZAliquotas() {
    return TextoToInteiro(LeiaLinhaArquivo(naPastaPDV("REDUCAOZ_ALIQUOTAS.BD"), 1));
}

int32_t ReducaoZ_CalculeCodigoVerificacao(const RegReducaoZ& r) {
    QString t;
    for (int32_t v : {r.leia<"INDEXFIELD">(), r.leia<"DATAGERACAO">(), r.leia<"DATA">(), r.leia<"NUMEROECF">(),
                      r.leia<"PRIMEIROCOO">(), r.leia<"ULTIMOCOO">(), r.leia<"REDUCOES">(), r.leia<"REINICIOS">(),
                      r.leia<"CUPONSEMITIDOS">(), r.leia<"CUPONSCANCELADOS">(), r.leia<"COOREDUCAOZ">(),
                      r.leia<"DTEMISSAOREDUCAOZ">(), r.leia<"HREMISSAOREDUCAOZ">()})
        t += QString::number(v);
    t += BoolToTF(r.leia<"EXCLUIDO">());
    for (Valor v : {r.leia<"VENDABRUTA">(), r.leia<"VENDALIQUIDA">(), r.leia<"GTINICIAL">(), r.leia<"GTFINAL">()})
        t += ValorToTexto(v);
    t += r.leia<"NUMEROSERIEECF">();
    return ReturnCodigoNumericoTexto(t);
}

bool ReducaoZ_VerifiqueIntegridade(const RegReducaoZ& r) {
    return r.leia<"CHECKSUM">() == ReducaoZ_CalculeCodigoVerificacao(r);
}

int32_t ReducaoZAliquota_CalculeCodigoVerificacao(const RegReducaoZAliquota& r) {
    return ReturnCodigoNumericoTexto(QString::number(r.leia<"INDEXFIELD_REDUCAOZ">()) +
                                     QString::number(r.leia<"REDUCOES">()) + ValorToTexto(r.leia<"VALOR">()) +
                                     r.leia<"NUMEROSERIEECF">() + r.leia<"TOTALIZADOR">());
}

bool ReducaoZAliquota_VerifiqueIntegridade(const RegReducaoZAliquota& r) {
    return r.leia<"CHECKSUM">() == ReducaoZAliquota_CalculeCodigoVerificacao(r);
}

int32_t ReturnNovoIndexFieldReducaoZ() {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura, &falha);
    // A register that is there but cannot be opened is never taken for an empty one.
    if (!a) return falha == FalhaAbertura::Ausente ? 1 : -1;
    const int64_t n = a->quantidade();
    if (n == 0) return 1;
    RegReducaoZ ultimo;
    if (n < 0 || !a->posicione(n - 1) || !a->leia(ultimo.dados())) return -1;
    int32_t candidato = ultimo.chave() + 1;
    RegReducaoZ r;
    while (BusqueRegistroPorChave(*a, candidato, r) >= 0) ++candidato;
    return candidato;
}

bool ReturnReducaoZ_ByIndexField(RegReducaoZ& r, int32_t indexField) {
    auto a = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura);
    return a && leiaPorChave(*a, indexField, r);
}

bool ReturnUltimaReducaoZ_ByECF(RegReducaoZ& r, int32_t ecf) {
    QVector<RegReducaoZIDX> entradas;
    if (!leiaTudo(ArquivoReducaoZIDX(), entradas) || entradas.isEmpty()) return false;
    auto dat = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura);
    if (!dat) return false;
    for (int i = entradas.size() - 1; i >= 0; --i) {
        if (entradas[i].leia<"NUMEROECF">() != ecf) continue;
        RegReducaoZ lido;
        if (leiaPorChave(*dat, entradas[i].leia<"INDEXFIELD_REDUCAOZ">(), lido) && !lido.leia<"EXCLUIDO">() &&
            lido.leia<"NUMEROECF">() == ecf) {
            r = lido;
            return true;
        }
    }
    return false;
}

namespace {

// Whether the day of that ECF is registered; lido false when the files could not be read.
bool existeDiaEcf(int32_t dia, int32_t ecf, int32_t exceto, bool& lido) {
    lido = false;
    QVector<RegReducaoZIDX> entradas;
    if (!leiaTudo(ArquivoReducaoZIDX(), entradas)) return false;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto dat = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura, &falha);
    if (!dat) {
        lido = falha == FalhaAbertura::Ausente;
        return false;
    }
    for (const RegReducaoZIDX& e : entradas) {
        if (e.leia<"DATA">() != dia || e.leia<"NUMEROECF">() != ecf) continue;
        const int32_t chave = e.leia<"INDEXFIELD_REDUCAOZ">();
        if (chave == exceto) continue;
        RegReducaoZ r;
        if (BusqueRegistroPorChave(*dat, chave, r) < -1) return false;
        if (r.chave() == chave && !r.leia<"EXCLUIDO">() && r.leia<"NUMEROECF">() == ecf) {
            lido = true;
            return true;
        }
    }
    lido = true;
    return false;
}

}  // namespace

bool ExisteReducaoZ_DataECF(int32_t dia, int32_t ecf, int32_t exceto) {
    bool lido = false;
    return existeDiaEcf(dia, ecf, exceto, lido);
}

QVector<RegReducaoZAliquota> ReturnAliquotasZ(int32_t indexField) {
    QVector<RegReducaoZAliquota> linhas;
    auto a = abraArquivoRegistros(ArquivoReducaoZAliquotasDAT(), RegReducaoZAliquota::Tamanho, ModoAbertura::Leitura);
    if (!a) return linhas;
    PercorraRegistrosDaChave<LayoutReducaoZAliquota>(a.get(), indexField, [&](const RegReducaoZAliquota& l) {
        linhas.append(l);
        return false;
    });
    return linhas;
}

QString ReturnNumeroSerieECF_ByDia(int32_t ecf, int32_t dia) {
    QStringList linhas;
    CarregueArquivoTexto(ArquivoPDV(QStringLiteral("ECF_") + QString::number(ecf) + QStringLiteral(".ECF")), linhas);
    std::multimap<int32_t, QString> porDia;
    for (const QString& linha : linhas) {
        const int barra = linha.indexOf(QLatin1Char('|'));
        const QString data = barra < 0 ? linha : linha.left(barra);
        if (!DataValida(data)) continue;
        porDia.emplace(DataToDiaSerial(data), barra < 0 ? QString() : linha.mid(barra + 1).trimmed());
    }
    if (porDia.empty()) return frmMain().NumeroSerieECF;
    QString serie = porDia.begin()->second;
    for (const auto& [d, s] : porDia) {
        if (d > dia) break;
        serie = s;
    }
    return serie;
}

bool LeiaReducoesZ(int32_t diaInicial, int32_t diaFinal, int32_t ecf, QVector<RegReducaoZ>& registros) {
    registros.clear();
    // A change a crash left midway is finished before its days are read.
    if (!ConcluaMudancaReducaoZ()) return false;
    QVector<RegReducaoZIDX> entradas;
    if (!leiaTudo(ArquivoReducaoZIDX(), entradas)) return false;
    if (entradas.isEmpty()) return true;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto dat = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura, &falha);
    if (!dat) return falha == FalhaAbertura::Ausente;
    auto primeira = std::lower_bound(entradas.cbegin(), entradas.cend(), diaInicial,
                                     [](const RegReducaoZIDX& e, int32_t d) { return e.leia<"DATA">() < d; });
    for (auto it = primeira; it != entradas.cend() && it->leia<"DATA">() <= diaFinal; ++it) {
        if (ecf > 0 && it->leia<"NUMEROECF">() != ecf) continue;
        RegReducaoZ r;
        if (leiaPorChave(*dat, it->leia<"INDEXFIELD_REDUCAOZ">(), r) && !r.leia<"EXCLUIDO">()) registros.append(r);
    }
    return true;
}

void ListeReducoesZ_ByPeriodo(int32_t diaReferencia, int dias, QStringList& lista) {
    lista.clear();
    const int32_t ultimo = SubtraiaDiasDiaSerial(diaReferencia, 1);
    const int32_t primeiro = SubtraiaDiasDiaSerial(ultimo, dias);
    QVector<RegReducaoZ> registros;
    LeiaReducoesZ(primeiro, ultimo, 0, registros);
    for (const RegReducaoZ& r : registros) {
        LinhaExportacao linha(QStringLiteral("27"));
        linha << r.leia<"NUMEROECF">() << r.leia<"NUMEROSERIEECF">();
        for (int32_t v : {r.leia<"PRIMEIROCOO">(), r.leia<"ULTIMOCOO">(), r.leia<"REDUCOES">(), r.leia<"REINICIOS">(),
                          r.leia<"CUPONSEMITIDOS">(), r.leia<"CUPONSCANCELADOS">(), r.leia<"COOREDUCAOZ">(),
                          r.leia<"DTEMISSAOREDUCAOZ">(), r.leia<"HREMISSAOREDUCAOZ">()})
            linha << v;
        for (Valor v : {r.leia<"VENDABRUTA">(), r.leia<"VENDALIQUIDA">(), r.leia<"GTINICIAL">(), r.leia<"GTFINAL">()})
            linha << ValorToTexto(v);
        linha << r.leia<"DATA">();
        lista.append(linha.texto());
    }
}

int32_t RegistreNovaReducaoZ(RegReducaoZ& r, const QVector<LinhaTotalizadorZ>& linhas, bool recusarDuplicado) {
    TravaReducaoZ trava;
    if (!trava) return RegistroNovoZ::SemTrava;
    if (!ConcluaMudancaReducaoZ()) return RegistroNovoZ::ErroDisco;
    if (recusarDuplicado) {
        bool lido = false;
        if (existeDiaEcf(r.leia<"DATA">(), r.leia<"NUMEROECF">(), 0, lido)) return RegistroNovoZ::Duplicado;
        if (!lido) return RegistroNovoZ::ErroDisco;
    }
    const int32_t chave = ReturnNovoIndexFieldReducaoZ();
    if (chave < 1) return RegistroNovoZ::ErroDisco;
    r.grave<"INDEXFIELD">(chave);
    r.grave<"EXCLUIDO">(false);
    r = comVerificacao(r);
    MudancaZ m;
    m.registros.append(r);
    m.linhas.append({chave, linhasDoRegistro(r, linhas)});
    m.indices.append(indiceDe(r, true));
    return executeMudanca(m) ? chave : RegistroNovoZ::ErroDisco;
}

int GraveRegistroZ(RegReducaoZ r) {
    TravaReducaoZ trava;
    if (!trava) return 1;
    r = comVerificacao(r);
    MudancaZ m;
    m.registros.append(r);
    m.indices.append(indiceDe(r, !r.leia<"EXCLUIDO">()));
    return executeMudanca(m) ? 0 : 1;
}

bool GraveAliquotasZ(int32_t indexFieldZ, const QVector<LinhaTotalizadorZ>& linhas) {
    if (linhas.isEmpty()) return false;
    TravaReducaoZ trava;
    if (!trava) return false;
    RegReducaoZ r;
    if (!ReturnReducaoZ_ByIndexField(r, indexFieldZ)) {
        r.grave<"INDEXFIELD">(indexFieldZ);
        r.grave<"NUMEROSERIEECF">(frmMain().NumeroSerieECF.left(20));
    }
    MudancaZ m;
    m.linhas.append({indexFieldZ, linhasDoRegistro(r, linhas)});
    return executeMudanca(m);
}

bool AtualizeRegistroZ(int32_t indexField, const QString& numeroSerie) {
    TravaReducaoZ trava;
    RegReducaoZ r;
    if (!trava || !ConcluaMudancaReducaoZ() || !ReturnReducaoZ_ByIndexField(r, indexField)) return false;
    r.grave<"NUMEROSERIEECF">(numeroSerie.left(20));
    MudancaZ m;
    m.registros.append(comVerificacao(r));
    return executeMudanca(m);
}

int RegraveRegistroZ(RegReducaoZ r) {
    TravaReducaoZ trava;
    RegReducaoZ antigo;
    if (!trava || !ConcluaMudancaReducaoZ() || !ReturnReducaoZ_ByIndexField(antigo, r.chave())) return 1;
    r = comVerificacao(r);
    MudancaZ m;
    m.registros.append(r);
    m.indices.append(indiceDe(r, !r.leia<"EXCLUIDO">()));
    return executeMudanca(m) ? 0 : 1;
}

int ExcluaRegistroZ(int32_t indexField) { return ExcluaRegistrosZ({indexField}) ? 0 : 1; }

bool ExcluaRegistrosZ(const QVector<int32_t>& chaves) {
    TravaReducaoZ trava;
    if (!trava || !ConcluaMudancaReducaoZ()) return false;
    MudancaZ m;
    for (int32_t chave : chaves) {
        RegReducaoZ r;
        if (!ReturnReducaoZ_ByIndexField(r, chave)) return false;
        r.grave<"EXCLUIDO">(true);
        m.registros.append(comVerificacao(r));
        m.indices.append(indiceDe(r, false));
    }
    return executeMudanca(m);
}

QVector<RegReducaoZ> RegistrosPosterioresComGT(const RegReducaoZ& r, Valor diferenca) {
    QVector<RegReducaoZ> posteriores;
    if (diferenca == Valor()) return posteriores;
    QVector<RegReducaoZIDX> entradas;
    if (!leiaTudo(ArquivoReducaoZIDX(), entradas)) return posteriores;
    auto dat = abraArquivoRegistros(ArquivoReducaoZDAT(), RegReducaoZ::Tamanho, ModoAbertura::Leitura);
    if (!dat) return posteriores;
    const int32_t dia = r.leia<"DATA">(), ecf = r.leia<"NUMEROECF">();
    for (const RegReducaoZIDX& e : entradas) {
        if (e.leia<"DATA">() <= dia || e.leia<"NUMEROECF">() != ecf) continue;
        RegReducaoZ p;
        if (!leiaPorChave(*dat, e.leia<"INDEXFIELD_REDUCAOZ">(), p) || p.leia<"EXCLUIDO">() ||
            p.leia<"NUMEROECF">() != ecf)
            continue;
        p.grave<"GTINICIAL">(p.leia<"GTINICIAL">() + diferenca);
        p.grave<"GTFINAL">(p.leia<"GTFINAL">() + diferenca);
        posteriores.append(comVerificacao(p));
    }
    return posteriores;
}

bool SubstituaReducaoZ(RegReducaoZ novo, const QVector<LinhaTotalizadorZ>& linhas) {
    TravaReducaoZ trava;
    RegReducaoZ antigo;
    if (!trava || !ConcluaMudancaReducaoZ() || !ReturnReducaoZ_ByIndexField(antigo, novo.chave())) return false;
    novo.grave<"EXCLUIDO">(false);
    novo = comVerificacao(novo);
    MudancaZ m;
    m.registros.append(novo);
    m.registros += RegistrosPosterioresComGT(antigo, novo.leia<"GTFINAL">() - antigo.leia<"GTFINAL">());
    m.linhas.append({novo.chave(), linhasDoRegistro(novo, linhas)});
    m.indices.append(indiceDe(novo, true));
    return executeMudanca(m);
}

bool RecrieIndiceReducaoZ() {
    TravaReducaoZ trava;
    if (!trava || !ConcluaMudancaReducaoZ()) return false;
    QVector<RegReducaoZ> registros;
    if (!leiaTudo(ArquivoReducaoZDAT(), registros)) return false;
    MudancaZ m;
    QVector<RegReducaoZ> vivos;
    for (const RegReducaoZ& r : registros) {
        if (!ReducaoZ_VerifiqueIntegridade(r)) m.registros.append(comVerificacao(r));
        if (!r.leia<"EXCLUIDO">()) vivos.append(r);
    }
    // Same-day records keep their order in the file.
    std::stable_sort(vivos.begin(), vivos.end(),
                     [](const RegReducaoZ& a, const RegReducaoZ& b) { return a.leia<"DATA">() < b.leia<"DATA">(); });
    if (!executeMudanca(m)) return false;
    const QString idx = ArquivoReducaoZIDX();
    if (vivos.isEmpty()) return !QFile::exists(idx) || QFile::remove(idx);
    QByteArray bytes;
    for (const RegReducaoZ& r : vivos) bytes += entradaDe(r).bytes();
    return SubstituaArquivo(idx, bytes);
}

bool ConcluaMudancaReducaoZ() {
    const QString nota = ArquivoMudancaReducaoZ();
    if (!QFile::exists(nota)) return true;
    TravaReducaoZ trava;
    if (!trava) return false;
    QFile f(nota);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    f.close();
    MudancaZ m;
    // A note is moved into place whole, so one that does not read back is not a change that began.
    if (!desserialize(bytes, m)) return removaNota();
    return apliqueMudanca(m) && removaNota();
}

void instalePassoMudancaReducaoZ(std::function<void(const char*)> passo) { passoMudanca() = std::move(passo); }
