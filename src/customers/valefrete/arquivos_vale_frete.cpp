#include "customers/valefrete/arquivos_vale_frete.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"

#include <QtEndian>

#include <functional>
#include <memory>

namespace {

using ArquivoVF = std::unique_ptr<ArquivoRegistros>;

ArquivoVF abraLeituraVF(const QString& nome, int tamanho) {
    return abraArquivoRegistros(nome, tamanho, ModoAbertura::Leitura);
}


template <class L>
QList<Registro<L>> vivosVF(const QString& nome, int32_t chave) {
    QList<Registro<L>> lista;
    ArquivoVF f = abraLeituraVF(nome, L::Tamanho);
    PercorraRegistrosDaChave<L>(f.get(), chave, [&lista](const Registro<L>& r) {
        if (!r.template leia<"DELETED">()) lista << r;
        return false;
    });
    return lista;
}

template <class L>
bool leiaChaveVF(const QString& nome, int32_t chave, Registro<L>& registro) {
    ArquivoVF f = abraLeituraVF(nome, L::Tamanho);
    Registro<L> r;
    if (!f || chave <= 0 || BusqueRegistroPorChave(*f, chave, r) < 0 || r.chave() != chave) return false;
    registro = r;
    return true;
}

int32_t proximoCodigo(const QString& nome, int tamanho) {
    ArquivoVF f = abraLeituraVF(nome, tamanho);
    if (!f) return 1;
    QByteArray b(tamanho, '\0');
    const int64_t n = f->quantidade();
    if (n <= 0 || !f->posicione(n - 1) || !f->leia(b.data())) return -1;
    int32_t candidato = qFromLittleEndian<int32_t>(b.constData()) + 1;
    QByteArray r(tamanho, '\0');
    while (BusqueRegistroPorChave(*f, candidato, r.data()) >= 0) ++candidato;
    return candidato;
}

}  // namespace

QString CaminhoValeFrete(const char* nome) { return caminho(frmMain().PastaPDV, QString::fromLatin1(nome)); }
QString CaminhoChequeTroco(const char* nome) { return caminho(frmMain().PastaDados, QString::fromLatin1(nome)); }

int32_t ReturnValeFrete_ByCupom(int32_t cupom) {
    const int32_t limite = SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 2);
    ArquivoVF f = abraLeituraVF(CaminhoValeFrete(ArquivoValeFrete), RegValeFrete::Tamanho);
    if (!f || cupom <= 0) return 0;
    RegValeFrete r;
    for (int64_t p = f->quantidade() - 1; p >= 0; --p) {
        if (!f->posicione(p) || !f->leia(r.dados())) return 0;
        if (r.leia<"DATA">() < limite) return 0;
        if (r.leia<"DELETED">() == 0 && r.leia<"CUPOM">() == cupom) return r.chave();
    }
    return 0;
}

bool ReturnValeFrete(int32_t codigo, RegValeFrete& registro) {
    return leiaChaveVF(CaminhoValeFrete(ArquivoValeFrete), codigo, registro);
}

bool FinalizeProcesso(int32_t codigo) {
    ArquivoVF f = abraArquivoRegistros(CaminhoValeFrete(ArquivoValeFrete), RegValeFrete::Tamanho);
    if (!f || codigo <= 0 || !f->tomeParaMudanca()) return false;
    RegValeFrete r;
    const int32_t p = BusqueRegistroPorChave(*f, codigo, r);
    if (p < 0 || r.chave() != codigo) return false;
    r.grave<"DELETED">(0);
    return f->posicione(p) && f->grave(r.dados()) && f->sincronize();
}

QList<RegDocumentoValeFrete> DocumentosValeFrete(int32_t codigo) {
    return vivosVF<LayoutDocumentoValeFrete>(CaminhoValeFrete(ArquivoDocumentosValeFrete), codigo);
}

QList<RegTrocoValeFrete> TrocosValeFrete(int32_t codigo) {
    return vivosVF<LayoutTrocoValeFrete>(CaminhoValeFrete(ArquivoTrocosValeFrete), codigo);
}

uint8_t VALEFRETE_SAVEMainArq(const RegValeFrete& r) {
    return GraveRegistroOrdenado(CaminhoValeFrete(ArquivoValeFrete), r, true);
}
uint8_t VALEFRETE_SAVEDOCUMENTOS(const RegDocumentoValeFrete& r) {
    return GraveRegistroOrdenado(CaminhoValeFrete(ArquivoDocumentosValeFrete), r, true);
}
uint8_t VALEFRETE_SAVETROCO(const RegTrocoValeFrete& r) {
    return GraveRegistroOrdenado(CaminhoValeFrete(ArquivoTrocosValeFrete), r, true);
}
uint8_t SAVE_CHEQUESTROCOUTILIZADOS(const RegUsoChequeTrocoFrete& r) {
    return GraveRegistroOrdenado(CaminhoChequeTroco("W6169124A.USO"), r, true);
}
uint8_t GraveCalculo(const RegCalculoFrete& r) {
    return GraveRegistroOrdenado(CaminhoValeFrete(ArquivoCalculosFrete), r, true);
}

int32_t ProximoCodigoValeFrete() { return proximoCodigo(CaminhoValeFrete(ArquivoValeFrete), RegValeFrete::Tamanho); }
int32_t returnnextcod() { return proximoCodigo(CaminhoValeFrete(ArquivoCalculosFrete), RegCalculoFrete::Tamanho); }

bool LeiaCalculo(int32_t codigo, RegCalculoFrete& registro) {
    return leiaChaveVF(CaminhoValeFrete(ArquivoCalculosFrete), codigo, registro);
}

bool LeiaChequeTroco(int32_t codigo, RegChequeTroco& registro) {
    ArquivoVF f = abraLeituraVF(CaminhoChequeTroco("W6169124.DAT"), RegChequeTroco::Tamanho);
    return PercorraRegistrosDaChave<LayoutChequeTroco>(f.get(), codigo, [&registro](const RegChequeTroco& c) {
        if (c.leia<"DELETED">()) return false;
        registro = c;
        return true;
    });
}

bool ChequeTrocoUsadoValeFrete(int32_t codigo) {
    ArquivoVF f = abraLeituraVF(CaminhoChequeTroco("W6169124A.USO"), RegUsoChequeTrocoFrete::Tamanho);
    return PercorraRegistrosDaChave<LayoutUsoChequeTrocoFrete>(f.get(), codigo, [](const RegUsoChequeTrocoFrete& u) { return !u.leia<"DELETED">(); });
}

bool ChequeTrocoUsadoVenda(int32_t codigo) {
    ArquivoVF f = abraLeituraVF(CaminhoChequeTroco("W6169124B.USO"), RegUsoChequeTroco::Tamanho);
    return PercorraRegistrosDaChave<LayoutUsoChequeTroco>(f.get(), codigo, [](const RegUsoChequeTroco& u) { return !u.leia<"DELETED">(); });
}

ListaChequesTroco ListeChequesTroco(int32_t numero, QList<RegChequeTroco>& cheques) {
    cheques.clear();
    QList<int32_t> codigos;
    {
        ArquivoVF indice = abraLeituraVF(CaminhoChequeTroco("W6169124.IDX"), RegIndiceChequeTroco::Tamanho);
        PercorraRegistrosDaChave<LayoutIndiceChequeTroco>(indice.get(), numero, [&codigos](const RegIndiceChequeTroco& e) {
            codigos << e.leia<"INDEXFIELD">();
            return false;
        });
    }
    for (int32_t codigo : std::as_const(codigos)) {
        RegChequeTroco c;
        if (!LeiaChequeTroco(codigo, c)) continue;
        if (ChequeTrocoUsadoValeFrete(codigo)) {
            cheques.clear();
            return ListaChequesTroco::Usado;
        }
        cheques << c;
    }
    return cheques.isEmpty() ? ListaChequesTroco::NaoEncontrado : ListaChequesTroco::Encontrados;
}
