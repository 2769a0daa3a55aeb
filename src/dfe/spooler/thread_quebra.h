#pragma once
// The number-gap thread of the PDV server: every 300 s, on a database connection of its own, it
// loads the breaks the transmitter reports ("DFE_QUEBRA_SEQ.PEMU" in the share folder) into
// DFE_QUEBRA_SEQ, resolves each from the documents of its number, or has the transmitter void the
// number or consult the authority about it, never waiting for it.
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <cstdint>
#include <functional>

class Thr_DFe final : public QThread {
public:
    Thr_DFe();
    ~Thr_DFe() override;

    // Ends the sleep and the loop; the caller then waits for the thread.
    void Pare();

    // The steps of a cycle, on the calling thread's connection.
    void VerifiqueIndiceTabelaDFe();
    void Flush();
    void VerifiquePendencias();
    void CrieListaPendencias();
    void GarbageCollector();
    void InutilizeQuebra(int32_t id, int32_t serie, int32_t numero);
    void ConsulteQuebra(int32_t id, const QString& chaveAcesso);
    bool UpdateDataHoraUltimaTentativa(int32_t id);
    // One column of one row of DFE_MAIN or DFE_QUEBRA_SEQ; an empty value stamps the database
    // server's moment, the clock the row's request stamp is on.
    bool GraveCampo(int32_t id, const QString& tabela, const QString& coluna, const QVariant& valor);

    // The server window's break panel: last and next check, and the list (number, series,
    // status, recovery day, last attempt, message) with its count; called on the main thread.
    std::function<void(const QString& ultima, const QString& proxima)> MostreChecagem;
    std::function<void(const QVector<QStringList>& linhas)> MostreLista;

    // Seconds between cycles.
    int IntervaloSegundos = 300;

protected:
    void run() override;

private:
    QMutex mutex_;
    QWaitCondition acorde_;
    bool parar_ = false;
    QString digestUltimoArquivo_;
    int32_t diaUltimaLimpeza_ = 0;
};

// The resolved breaks not yet exported, as records of type 56 added to the list, then stamped
// as exported; true when the list holds a line.
bool Export_DFeResolucaoQuebraSequencia(QStringList& lista);
