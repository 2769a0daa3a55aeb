#include "registry/nozzles/encerrantes.h"

#include "common/estado.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

#include <algorithm>

namespace {

// Where the read-modify-write of one record failed.
enum class Falha { Nenhuma, Leitura, Posicao, Escrita };

// Finds the record of the key, lets altere change it and writes it back in place.
template <class L>
Falha regraveNoLugar(const QString& arquivo, int32_t chave, const std::function<bool(Registro<L>&)>& altere) {
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, Registro<L>::Tamanho);
    if (!a) return Falha::Leitura;
    Registro<L> r;
    const int32_t posicao = BusqueRegistroPorChave(*a, chave, r);
    if (posicao < 0 || r.chave() != chave) return Falha::Leitura;
    if (!altere(r)) return Falha::Leitura;
    if (!a->posicione(posicao)) return Falha::Posicao;
    if (!a->grave(r.dados())) return Falha::Escrita;
    return Falha::Nenhuma;
}

}  // namespace

Valor ArredondeVolumeEncerrante(Valor volume) {
    switch (cadastros().Opcoes.TipoAlteracaoEncerrantes) {
    case 1: return ArredondeValor(2, volume);
    case 2: return TextoToValor(ValorToTexto(volume));
    default: return volume;
    }
}

void AltereEncerranteBico(RegBico& b, Valor volume, Valor encerranteInformado) {
    volume = ArredondeVolumeEncerrante(volume);
    const Valor maximo = b.leia<"EncerranteMaximo">();
    Valor atual = b.leia<"EncerranteAtual">() + volume;
    // The maximum itself turns over, as the pumps' own counters do.
    if (atual > maximo) atual -= maximo;
    if (atual < Valor()) atual = maximo + atual;
    const int64_t diferenca = (atual - encerranteInformado).bruto();
    if (encerranteInformado > Valor() && diferenca >= -100 && diferenca <= 100) atual = encerranteInformado;
    b.grave<"EncerranteAtual">(atual);
    b.grave<"CheckSum">(CalculeCheckSumBico(b));
}

bool AtualizeEncerranteBico(int32_t chaveBico, Valor volume, Valor encerranteInformado) {
    TravaCadastro trava(TravaBicos);
    if (!trava.obtida()) return false;
    bool leu = false;
    const Falha falha = regraveNoLugar<LayoutBico>(ArquivoDados(ArquivoBicos), chaveBico, [&](RegBico& b) {
        leu = true;
        AltereEncerranteBico(b, volume, encerranteInformado);
        return true;
    });
    if (falha == Falha::Nenhuma) return true;
    if (leu) {
        const QString inicio = falha == Falha::Posicao
                                   ? QStringLiteral("Erro SEEK em disco ao atualizar encerrante! Index Bico: ")
                                   : QStringLiteral("Erro de gravação em disco ao atualizar encerrante! Index Bico: ");
        frmMain().SystemLog(inicio + QString::number(chaveBico) + " - Litragem: " + ValorToTexto3Dec(ArredondeVolumeEncerrante(volume)));
    }
    return false;
}

bool RedefinaEncerranteBico(int32_t chaveBico, Valor novoEncerrante) {
    // Other tills move the same totalizer as they sell: the change is made under the file's lock.
    TravaCadastro trava(TravaBicos);
    if (!trava.obtida()) return false;
    const Falha falha = regraveNoLugar<LayoutBico>(ArquivoDados(ArquivoBicos), chaveBico, [&](RegBico& b) {
        if (b.leia<"DELETED">()) return false;
        b.grave<"EncerranteAnterior">(b.leia<"EncerranteInicial">());
        b.grave<"EncerranteInicial">(novoEncerrante);
        b.grave<"EncerranteAtual">(novoEncerrante);
        b.grave<"CheckSum">(CalculeCheckSumBico(b));
        return true;
    });
    return falha == Falha::Nenhuma;
}

int32_t ChaveTanqueLMCDoBico(int32_t chaveBico, int32_t* lido) {
    RegBico b;
    if (!ReturnBico_ByIndex(chaveBico, b)) return 0;
    const int32_t tanqueLMC = b.leia<"TanqueLMC">();
    if (lido) *lido = tanqueLMC;
    const int32_t chaveTanque = ReturnIndexTanque_ByTanqueLMC(tanqueLMC);
    if (chaveTanque <= 0)
        frmMain().GravarLogMensal("Erro ao obter INDEXFIELD do tanque LMC " + QString::number(tanqueLMC) +
                                  " ao atualizar estoque do combustível.");
    return std::max(chaveTanque, 0);
}

void AltereEstoqueTanque(RegTanque& t, Valor quantidade) {
    // No lower bound: selling more than the tank holds shows as a negative stock.
    t.grave<"Estoque">(t.leia<"Estoque">() + quantidade);
    t.grave<"CheckSum">(CalculeCheckSumTanque(t));
}

bool AtualizeEstoqueTanqueLMC(int32_t chaveBico, Valor quantidade) {
    int32_t tanqueLMC = 0;
    const int32_t chaveTanque = ChaveTanqueLMCDoBico(chaveBico, &tanqueLMC);
    if (chaveTanque <= 0) return false;
    EstadoMain& e = frmMain();
    TravaCadastro trava(TravaTanques);
    if (!trava.obtida()) return false;
    const QString arquivo = ArquivoDados(ArquivoTanques);
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, RegTanque::Tamanho);
    if (!a) return false;
    const QString detalhe = QString::number(chaveTanque) + " do tanque LMC " + QString::number(tanqueLMC) +
                            " ao atualizar estoque do combustível.";
    RegTanque t;
    const int32_t posicao = BusqueRegistroPorChave(*a, chaveTanque, t);
    if (posicao == -3) {
        e.GravarLogMensal("Erro de leitura no INDEXFIELD " + detalhe);
        return false;
    }
    if (posicao < 0 || t.chave() != chaveTanque) {
        e.GravarLogMensal("Erro ao encontrar INDEXFIELD " + detalhe);
        return false;
    }
    AltereEstoqueTanque(t, quantidade);
    if (!a->posicione(posicao)) {
        e.GravarLogMensal("Erro ao encontrar INDEXFIELD " + detalhe);
        return false;
    }
    if (!a->grave(t.dados())) {
        e.GravarLogMensal("Erro de gravação no INDEXFIELD " + detalhe);
        return false;
    }
    return true;
}

bool SomeEncerranteAtualBico(int32_t chaveBico, Valor quantia, Valor& novoEncerrante) {
    if (quantia <= Valor()) return false;
    TravaCadastro trava(TravaBicos);
    if (!trava.obtida()) return false;
    Valor total;
    const Falha falha = regraveNoLugar<LayoutBico>(ArquivoDados(ArquivoBicos), chaveBico, [&](RegBico& b) {
        total = b.leia<"EncerranteAtual">() + quantia;
        b.grave<"EncerranteAtual">(total);
        b.grave<"CheckSum">(CalculeCheckSumBico(b));
        return true;
    });
    if (falha != Falha::Nenhuma) return false;
    novoEncerrante = total;
    return true;
}

bool GraveDiferencaEncerranteMecanico(int32_t codigoPemu, Valor diferenca) {
    RegBico encontrado;
    if (!ReturnBico_ByCodigoPemu(codigoPemu, encontrado)) return false;
    TravaCadastro trava(TravaBicos);
    if (!trava.obtida()) return false;
    QString hexa;
    const Falha falha = regraveNoLugar<LayoutBico>(ArquivoDados(ArquivoBicos), encontrado.chave(), [&](RegBico& b) {
        b.grave<"DiferencaEncerranteMecanico">(diferenca);
        b.grave<"CheckSum">(CalculeCheckSumBico(b));
        hexa = b.leia<"Hexa">();
        return true;
    });
    if (falha != Falha::Nenhuma) return false;
    // Written whatever the debug setting, which stays as it was.
    EstadoMain& e = frmMain();
    const bool debug = e.DebugPDVAtivo;
    e.DebugPDVAtivo = true;
    e.DebugPDVLog("Atualizando bico " + hexa);
    e.DebugPDVLog(ValorToTexto(diferenca));
    e.DebugPDVAtivo = debug;
    return true;
}
