#include "fiscal/coupons/registros_cupons.h"

#include "common/arquivo_substituto.h"
#include "common/calendario.h"
#include "common/crc32.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/grava_cupom.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// Named, not anonymous: the area is built in unity batches beside other files' helpers.
namespace registros_cupons {

std::function<void(const char*)>& passoMudanca() {
    static std::function<void(const char*)> p;
    return p;
}
void passo(const char* nome) {
    if (passoMudanca()) passoMudanca()(nome);
}

QString arquivoDFA() { return ArquivoPDV(QStringLiteral("CUPOM_DFA.DAT")); }
QString arquivoDA() { return ArquivoPDV(QStringLiteral("CUPOM_DA.DAT")); }

void registreFalha(const char* rotina, int32_t chave, const QString& texto) {
    frmMain().GravarLogMensal(QLatin1String(rotina) + QStringLiteral(" - ") + texto + QStringLiteral(" INDEXFIELD ") +
                              IntToStrZeros(8, chave));
}

int32_t chaveDe(const char* registro) {
    int32_t c = 0;
    std::memcpy(&c, registro, sizeof c);
    return c;
}

// The record numbers of the run of `chave` (the key at offset 0) whose records pass filtro,
// with their bytes; false when the file is there and cannot be read.
bool leiaSequencia(const QString& arq, int tamanho, int32_t chave, const std::function<bool(const char*)>& filtro,
                   QVector<int64_t>& posicoes, QVector<QByteArray>* registros = nullptr) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arq, tamanho, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    QByteArray buf(tamanho, '\0');
    const int32_t p = BusqueRegistroPorChave(*a, chave, buf.data());
    if (p == -1) return true;
    if (p < 0) return false;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    for (int64_t i = p;;) {
        if (chaveDe(buf.constData()) != chave) break;
        if (!filtro || filtro(buf.constData())) {
            posicoes.append(i);
            if (registros) registros->append(buf);
        }
        if (++i >= n) break;
        if (!a->leia(buf.data())) return false;
    }
    return true;
}

// Removes one record; the file's last record leaves an empty file behind, never no file, so the
// next sale's store (which may not create the file) still finds it.
bool removaNaPosicao(const QString& arq, int tamanho, int64_t posicao) {
    {
        auto a = abraArquivoRegistros(arq, tamanho, ModoAbertura::LeituraEscrita);
        if (!a) return false;
        const int64_t n = a->quantidade();
        if (n < 0 || posicao >= n) return false;
        if (n == 1) return a->tomeParaMudanca() && a->trunque(0) && a->sincronize();
    }
    return ExcluaRegistroPorPosicao(int32_t(posicao), arq, tamanho) == 1;
}

bool removaPosicoes(const QString& arq, int tamanho, QVector<int64_t> posicoes) {
    std::sort(posicoes.begin(), posicoes.end(), std::greater<>());
    for (int64_t p : posicoes)
        if (!removaNaPosicao(arq, tamanho, p)) return false;
    return true;
}

bool regraveEm(const QString& arq, int tamanho, int64_t posicao, const QVector<QByteArray>& registros) {
    auto a = abraArquivoRegistros(arq, tamanho, ModoAbertura::LeituraEscrita);
    if (!a || !a->tomeParaMudanca() || !a->posicione(posicao)) return false;
    for (const QByteArray& r : registros)
        if (!a->grave(r.constData())) return false;
    return true;
}

bool garantaCabecalho(const EstadoCupomArquivos& e) {
    const QString dat = ArquivoCupomDAT();
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    if (!leiaSequencia(dat, RegCupom::Tamanho, e.chave, {}, pos, &regs)) return false;
    if (!e.presente) return removaPosicoes(dat, RegCupom::Tamanho, pos);
    if (pos.isEmpty()) return GraveRegistroOrdenado(dat, e.cabecalho, true) == ResultadoGravacao::Ok;
    if (pos.size() > 1 && !removaPosicoes(dat, RegCupom::Tamanho, pos.mid(1))) return false;
    if (regs.first() == e.cabecalho.bytes()) return true;
    return regraveEm(dat, RegCupom::Tamanho, pos.first(), {e.cabecalho.bytes()});
}

bool garantaItens(int32_t chave, const QVector<RegCupomProduto>& itens) {
    const QString arq = ArquivoCupomProdutosDAT();
    QVector<int64_t> pos;
    QVector<QByteArray> atuais;
    if (!leiaSequencia(arq, RegCupomProduto::Tamanho, chave, {}, pos, &atuais)) return false;
    QVector<QByteArray> novos;
    for (const RegCupomProduto& i : itens) novos.append(i.bytes());
    if (atuais == novos) return true;
    if (!pos.isEmpty() && pos.size() == novos.size()) return regraveEm(arq, RegCupomProduto::Tamanho, pos.first(), novos);
    if (!removaPosicoes(arq, RegCupomProduto::Tamanho, pos)) return false;
    if (novos.isEmpty()) return true;
    std::vector<const char*> ptrs;
    for (const QByteArray& b : novos) ptrs.push_back(b.constData());
    return GraveRegistrosOrdenados(arq, ptrs, RegCupomProduto::Tamanho, true) == ResultadoGravacao::Ok;
}

// The entries of a keyed index (its day at offset 0) that name the coupon, within the days
// given; exactly the one wanted is left, or none.
template <class L>
bool garantaEntrada(const QString& arq, int32_t chave, QVector<int32_t> dias, const Registro<L>* desejada) {
    std::sort(dias.begin(), dias.end());
    dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    for (int32_t dia : dias) {
        if (dia <= 0) continue;
        if (!leiaSequencia(arq, L::Tamanho, dia,
                           [&](const char* r) { return Registro<L>::deBytes(QByteArray(r, L::Tamanho)).template leia<"INDEXFIELD">() == chave; },
                           pos, &regs))
            return false;
    }
    if (desejada && pos.size() == 1 && regs.first() == desejada->bytes()) return true;
    if (!removaPosicoes(arq, L::Tamanho, pos)) return false;
    return !desejada || GraveRegistroOrdenado(arq, *desejada, true) == ResultadoGravacao::Ok;
}

bool garantaIndices(const EstadoCupomArquivos& e) {
    const int32_t dia = e.presente ? DataToDiaSerial(e.cabecalho.leia<"DATA">()) : 0;
    RegCupomIDX idx;
    idx.grave<"DIA">(dia);
    idx.grave<"INDEXFIELD">(e.chave);
    if (!garantaEntrada<LayoutCupomIDX>(ArquivoCupomIDX(), e.chave, {e.diaAnterior, dia}, e.presente && dia > 0 ? &idx : nullptr))
        return false;
    passo("indice");
    const int32_t movimento = e.presente ? TextoToInteiro(e.cabecalho.leia<"DATA_MOVIMENTO">()) : 0;
    RegCupomDTM dtm;
    dtm.grave<"DATA_MOVIMENTO">(movimento);
    dtm.grave<"INDEXFIELD">(e.chave);
    dtm.grave<"NUMERO_REDUCAO">(e.presente ? TextoToInteiro(e.cabecalho.leia<"NUMERO_REDUCAO">()) : 0);
    dtm.grave<"IDCOPIA">(e.presente ? e.cabecalho.leia<"IDCOPIA">() : 0);
    if (!garantaEntrada<LayoutCupomDTM>(ArquivoCupomDTM(), e.chave, {e.movimentoAnterior, movimento},
                                        e.presente && movimento > 0 ? &dtm : nullptr))
        return false;
    passo("movimento");
    return true;
}

bool garantaLaterais(const EstadoCupomArquivos& e) {
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    if (!leiaSequencia(arquivoDFA(), RegCupomDFA::Tamanho, e.chave, {}, pos, &regs)) return false;
    if (!e.presente) {
        if (!removaPosicoes(arquivoDFA(), RegCupomDFA::Tamanho, pos)) return false;
        QVector<int64_t> da;
        if (!leiaSequencia(arquivoDA(), RegCupomDA::Tamanho, e.chave, {}, da)) return false;
        return removaPosicoes(arquivoDA(), RegCupomDA::Tamanho, da);
    }
    if (!e.limpeDivergencia) return true;
    for (int i = 0; i < pos.size(); ++i) {
        RegCupomDFA d = RegCupomDFA::deBytes(regs[i]);
        if (!d.leia<"DIVERGENCIA">()) continue;
        d.grave<"DIVERGENCIA">(false);
        if (!regraveEm(arquivoDFA(), RegCupomDFA::Tamanho, pos[i], {d.bytes()})) return false;
    }
    return true;
}

bool apliqueEstado(const EstadoCupomArquivos& e) {
    if (!garantaCabecalho(e)) return registreFalha("GRAVACAO CUPOM.DAT", e.chave, QStringLiteral("Erro ao gravar")), false;
    passo("cabecalho");
    if (e.trocaItens || !e.presente) {
        if (!garantaItens(e.chave, e.presente ? e.itens : QVector<RegCupomProduto>{}))
            return registreFalha("SAVE_ALLITENS", e.chave, QStringLiteral("Erro ao gravar os itens")), false;
        passo("itens");
    }
    if (e.trocaIndices || !e.presente) {
        if (!garantaIndices(e)) return registreFalha("INDICES CUPOM", e.chave, QStringLiteral("Erro ao gravar os índices")), false;
    }
    if (!garantaLaterais(e)) return registreFalha("ATUALIZE_DADOSFISCAIS", e.chave, QStringLiteral("Erro ao gravar")), false;
    passo("laterais");
    return true;
}

const QByteArray MarcaNota("CUPOM_EDICAO.PND 1\n");

QByteArray serialize(const QVector<EstadoCupomArquivos>& estados) {
    QByteArray corpo;
    QDataStream s(&corpo, QIODevice::WriteOnly);
    s << quint32(estados.size());
    for (const EstadoCupomArquivos& e : estados) {
        s << qint32(e.chave) << e.presente << e.cabecalho.bytes() << e.trocaItens << quint32(e.itens.size());
        for (const RegCupomProduto& i : e.itens) s << i.bytes();
        s << e.trocaIndices << qint32(e.diaAnterior) << qint32(e.movimentoAnterior) << e.limpeDivergencia;
    }
    QByteArray nota = MarcaNota + corpo;
    QDataStream(&nota, QIODevice::Append) << quint32(CRC32(nota));
    return nota;
}

bool desserialize(const QByteArray& nota, QVector<EstadoCupomArquivos>& estados) {
    if (nota.size() < MarcaNota.size() + 4 || !nota.startsWith(MarcaNota)) return false;
    quint32 crc = 0;
    QDataStream(nota.right(4)) >> crc;
    if (CRC32(QByteArrayView(nota.constData(), nota.size() - 4)) != crc) return false;
    QDataStream s(nota.mid(MarcaNota.size(), nota.size() - 4 - MarcaNota.size()));
    quint32 n = 0;
    s >> n;
    for (quint32 k = 0; k < n && s.status() == QDataStream::Ok; ++k) {
        EstadoCupomArquivos e;
        QByteArray b;
        quint32 itens = 0;
        s >> e.chave >> e.presente >> b >> e.trocaItens >> itens;
        if (b.size() != RegCupom::Tamanho) return false;
        e.cabecalho = RegCupom::deBytes(b);
        for (quint32 j = 0; j < itens && s.status() == QDataStream::Ok; ++j) {
            s >> b;
            if (b.size() != RegCupomProduto::Tamanho) return false;
            e.itens.append(RegCupomProduto::deBytes(b));
        }
        s >> e.trocaIndices >> e.diaAnterior >> e.movimentoAnterior >> e.limpeDivergencia;
        estados.append(e);
    }
    return s.status() == QDataStream::Ok;
}

bool apliqueTodos(const QVector<EstadoCupomArquivos>& estados) {
    for (const EstadoCupomArquivos& e : estados)
        if (!apliqueEstado(e)) return false;
    return SincronizeArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho) &&
           SincronizeArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho) &&
           SincronizeArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho) &&
           SincronizeArquivoRegistros(ArquivoCupomDTM(), RegCupomDTM::Tamanho) &&
           SincronizeArquivoRegistros(arquivoDFA(), RegCupomDFA::Tamanho) &&
           SincronizeArquivoRegistros(arquivoDA(), RegCupomDA::Tamanho);
}

bool removaNota() {
    const QString nota = ArquivoMudancaCupons();
    if (QFile::exists(nota) && !QFile::remove(nota)) return false;
    SincronizePastaDoArquivo(nota);
    passo("concluida");
    return true;
}

OpcoesTravaRede opcoesTrava() {
    OpcoesTravaRede o;
    o.aguardar = true;
    return o;
}

RegCupom leiaCabecalho(int32_t chave, bool& achado) {
    RegCupom r;
    achado = ReturnCupom_ByIndexField(r, chave);
    return r;
}

}  // namespace registros_cupons

using namespace registros_cupons;

QString ArquivoMudancaCupons() { return ArquivoPDV(QStringLiteral("CUPOM_EDICAO.PND")); }

void instalePassoMudancaCupons(std::function<void(const char*)> p) { passoMudanca() = std::move(p); }

bool ConcluaMudancaCupons() {
    const QString nota = ArquivoMudancaCupons();
    if (!QFile::exists(nota)) return true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), opcoesTrava());
    if (!trava) return false;
    QFile f(nota);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    f.close();
    QVector<EstadoCupomArquivos> estados;
    // A note that does not read whole was never finished, so nothing of its change was applied.
    if (!desserialize(bytes, estados)) return removaNota();
    if (!apliqueTodos(estados)) return false;
    frmMain().GravarLogMensal(QStringLiteral("CUPOM_EDICAO - alteração interrompida de %1 cupom(ns) concluída").arg(estados.size()));
    return removaNota();
}

ResultadoMudancaCupons MudeCupons(const std::function<bool(QVector<EstadoCupomArquivos>&)>& monte) {
    TravaArquivoControle trava(QStringLiteral("CUPOM"), opcoesTrava());
    if (!trava) return ResultadoMudancaCupons::Travada;
    if (!ConcluaMudancaCupons()) return ResultadoMudancaCupons::Falhou;
    QVector<EstadoCupomArquivos> estados;
    if (!monte(estados) || estados.isEmpty()) return ResultadoMudancaCupons::Recusada;
    if (!SubstituaArquivo(ArquivoMudancaCupons(), serialize(estados))) return ResultadoMudancaCupons::Falhou;
    passo("nota");
    if (!apliqueTodos(estados)) return ResultadoMudancaCupons::Falhou;
    return removaNota() ? ResultadoMudancaCupons::Feita : ResultadoMudancaCupons::Falhou;
}

RegCupom ComVerificacao(RegCupom r) {
    r.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(r));
    return r;
}

RegCupomProduto ComVerificacao(RegCupomProduto r) {
    r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
    return r;
}

bool ReturnGrandeTotalCupom(int32_t chave, Valor& gtInicial, Valor& gtFinal, bool* divergencia) {
    gtInicial = gtFinal = Valor();
    if (divergencia) *divergencia = false;
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    if (!leiaSequencia(arquivoDFA(), RegCupomDFA::Tamanho, chave, {}, pos, &regs) || regs.isEmpty()) return false;
    const RegCupomDFA d = RegCupomDFA::deBytes(regs.first());
    gtInicial = d.leia<"GT_INICIAL">();
    gtFinal = d.leia<"GT_FINAL">();
    if (divergencia) *divergencia = d.leia<"DIVERGENCIA">();
    return true;
}

QVector<RegCupomProduto> ItensDoCupom(int32_t chave) {
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    QVector<RegCupomProduto> itens;
    if (leiaSequencia(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, chave, {}, pos, &regs))
        for (const QByteArray& b : regs) itens.append(RegCupomProduto::deBytes(b));
    return itens;
}

bool CupomJaExiste(int32_t coo, int32_t dia, int32_t ecf) {
    QVector<int64_t> pos;
    QVector<QByteArray> regs;
    if (!leiaSequencia(ArquivoCupomIDX(), RegCupomIDX::Tamanho, dia, {}, pos, &regs)) return false;
    for (const QByteArray& b : regs) {
        bool achado = false;
        const RegCupom r = leiaCabecalho(RegCupomIDX::deBytes(b).leia<"INDEXFIELD">(), achado);
        if (achado && r.leia<"NUMERO_COO">() == coo && r.leia<"IDCOPIA">() == ecf) return true;
    }
    return false;
}

int32_t ReturnNovoIndexField() {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente ? 1 : -1;
    const int64_t n = a->quantidade();
    if (n < 0) return -1;
    if (n == 0) return 1;
    RegCupom r;
    if (!a->posicione(n - 1) || !a->leia(r.dados())) return -1;
    int32_t candidata = r.chave() + 1;
    RegCupom lido;
    while (BusqueRegistroPorChave(*a, candidata, lido) >= 0) ++candidata;
    return candidata;
}

ResultadoMudancaCupons GraveAlteracaoCupomArquivos(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens) {
    return MudeCupons([&](QVector<EstadoCupomArquivos>& estados) {
        bool achado = false;
        const RegCupom antigo = leiaCabecalho(cabecalho.chave(), achado);
        if (!achado) return false;
        EstadoCupomArquivos e;
        e.chave = cabecalho.chave();
        e.cabecalho = ComVerificacao(cabecalho);
        e.trocaItens = true;
        for (const RegCupomProduto& i : itens) e.itens.append(ComVerificacao(i));
        e.trocaIndices = true;
        e.diaAnterior = DataToDiaSerial(antigo.leia<"DATA">());
        e.movimentoAnterior = TextoToInteiro(antigo.leia<"DATA_MOVIMENTO">());
        e.limpeDivergencia = true;
        estados.append(e);
        return true;
    });
}

ResultadoMudancaCupons IncluaCupomArquivos(RegCupom cabecalho, QVector<RegCupomProduto> itens, int32_t& chave) {
    chave = 0;
    return MudeCupons([&](QVector<EstadoCupomArquivos>& estados) {
        // The sales draw their keys from the database's generator: a key of the file's own
        // (the last + 1) would be given again to the next sale, whose store would then take the
        // typed coupon for its own and keep only one of them.
        int32_t nova = ReturnNovoIndexFieldCupom();
        RegCupom lido;
        if (nova <= 0 || ReturnCupom_ByIndexField(lido, nova)) return false;
        chave = nova;
        EstadoCupomArquivos e;
        e.chave = nova;
        cabecalho.grave<"INDEXFIELD">(nova);
        e.cabecalho = ComVerificacao(cabecalho);
        e.trocaItens = true;
        for (RegCupomProduto& i : itens) {
            i.grave<"INDEXFIELD_CUPOM_MAIN">(nova);
            e.itens.append(ComVerificacao(i));
        }
        e.trocaIndices = true;
        estados.append(e);
        return true;
    });
}

ResultadoMudancaCupons ApagueCupomDosArquivos(int32_t chave) {
    return MudeCupons([&](QVector<EstadoCupomArquivos>& estados) {
        bool achado = false;
        const RegCupom antigo = leiaCabecalho(chave, achado);
        if (!achado) return false;
        EstadoCupomArquivos e;
        e.chave = chave;
        e.presente = false;
        e.cabecalho = antigo;
        e.diaAnterior = DataToDiaSerial(antigo.leia<"DATA">());
        e.movimentoAnterior = TextoToInteiro(antigo.leia<"DATA_MOVIMENTO">());
        estados.append(e);
        return true;
    });
}

ResultadoMudancaCupons AltereStatusCupom(int32_t chave, bool* cancelado) {
    return MudeCupons([&](QVector<EstadoCupomArquivos>& estados) {
        bool achado = false;
        RegCupom r = leiaCabecalho(chave, achado);
        if (!achado) return false;
        r.grave<"CANCELADO">(!r.leia<"CANCELADO">());
        if (cancelado) *cancelado = r.leia<"CANCELADO">();
        EstadoCupomArquivos e;
        e.chave = chave;
        e.cabecalho = ComVerificacao(r);
        estados.append(e);
        return true;
    });
}

ResultadoMudancaCupons TroqueNumeroECF(int32_t dia, int32_t ate, int32_t cooDe, int32_t cooAte, int32_t ecfAtual,
                                       int32_t ecfNovo, int* alterados) {
    if (alterados) *alterados = 0;
    int32_t ilegivel = 0;
    const ResultadoMudancaCupons r = MudeCupons([&](QVector<EstadoCupomArquivos>& estados) {
        FalhaAbertura falha = FalhaAbertura::Nenhuma;
        auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura, &falha);
        if (!idx) return false;
        const int64_t n = idx->quantidade();
        // The first entry not before the first day, by halving.
        int64_t baixo = 0, alto = n;
        RegCupomIDX e;
        while (baixo < alto) {
            const int64_t meio = (baixo + alto) / 2;
            if (!idx->posicione(meio) || !idx->leia(e.dados())) return false;
            if (e.leia<"DIA">() < dia) baixo = meio + 1;
            else alto = meio;
        }
        QVector<int32_t> chaves;
        if (baixo < n && !idx->posicione(baixo)) return false;
        for (int64_t i = baixo; i < n; ++i) {
            if (!idx->leia(e.dados())) return false;
            if (e.leia<"DIA">() > ate) break;
            chaves.append(e.leia<"INDEXFIELD">());
        }
        idx.reset();
        for (int32_t chave : chaves) {
            bool achado = false;
            RegCupom r = leiaCabecalho(chave, achado);
            if (!achado) {
                // A range moved but for the coupons that could not be read would be reported as
                // done: nothing is moved, and the operator is told which one.
                ilegivel = chave;
                return false;
            }
            const int32_t coo = r.leia<"NUMERO_COO">();
            if (coo < cooDe || coo > cooAte || r.leia<"IDCOPIA">() != ecfAtual) continue;
            r.grave<"IDCOPIA">(ecfNovo);
            EstadoCupomArquivos s;
            s.chave = chave;
            s.cabecalho = ComVerificacao(r);
            // The movement index carries the ECF number too: it follows, or the legal files
            // would still count the coupon under the old number.
            s.trocaIndices = true;
            s.diaAnterior = DataToDiaSerial(r.leia<"DATA">());
            s.movimentoAnterior = TextoToInteiro(r.leia<"DATA_MOVIMENTO">());
            estados.append(s);
        }
        if (alterados) *alterados = estados.size();
        return true;
    });
    if (ilegivel > 0) {
        MostreErro(QStringLiteral("Erro ao retornar as informações do cupom fiscal nº ") + IntToStrZeros(8, ilegivel));
        return ResultadoMudancaCupons::Falhou;
    }
    return r;
}
